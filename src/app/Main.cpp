// The velkor executable: everything happens in the shell's main block.
#include "shell/GameMain.h"

int main(int argc, char** argv) {
  return velkor::RunVelkor(argc, argv);
}
