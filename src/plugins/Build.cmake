# The plug-in support library, linked into each plug-in (never into the runtime), and the rule
# every plug-in target is built by: hidden symbols but its exports, no undefined symbols, the
# plug-in header and the support library as its only view of Velkor.
file(GLOB VELKOR_PLUGIN_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/plugins/support/*.cpp)
add_library(velkor_plugin_support STATIC ${VELKOR_PLUGIN_SUPPORT_SOURCES})
set_target_properties(velkor_plugin_support PROPERTIES
  POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(velkor_plugin_support PUBLIC ${CMAKE_SOURCE_DIR}/src/plugins/support)

# velkor_add_plugin(NAME sources...): NAME.so in build/plugins/.
function(velkor_add_plugin name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES
    PREFIX "" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins
    CXX_VISIBILITY_PRESET hidden C_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    SKIP_BUILD_RPATH ON)
  target_link_libraries(${name} PRIVATE velkor_plugin_support)
  # Clang's sanitizer runtimes live in the executable, so its sanitized modules keep undefined
  # references to them.
  if(NOT ((VELKOR_SANITIZE OR VELKOR_FUZZ) AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

install(TARGETS velkor_plugin_support ARCHIVE DESTINATION lib/velkor)
install(FILES ${CMAKE_SOURCE_DIR}/src/plugins/support/VelkorPlugin.h
              ${CMAKE_SOURCE_DIR}/src/plugins/support/VelkorSupport.h
        DESTINATION include/velkor)
