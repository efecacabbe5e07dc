// The main block and the main form: start-up, the global game objects, the reset routine,
// the frame loop and the handling of errors nothing else handles.
#pragma once

namespace velkor {

// Runs the whole program; returns the process exit status.
int RunVelkor(int argc, char** argv);

}  // namespace velkor
