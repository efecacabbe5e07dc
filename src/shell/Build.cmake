# The movie decoder's libraries; only src/shell/MovieFile.cpp includes their headers.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
target_link_libraries(velkor_core PUBLIC PkgConfig::FFMPEG)
