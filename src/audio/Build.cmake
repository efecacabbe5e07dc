# The audio back ends: the SoundFont synthesizer and the MP3 decoder.
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
target_link_libraries(velkor_core PUBLIC PkgConfig::FLUIDSYNTH PkgConfig::MPG123)
