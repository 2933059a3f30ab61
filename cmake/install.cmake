# What `cmake --install` puts where (GNU places below the prefix):
#   lib/libtalmor_*.a, include/talmor/...       the layers and their headers (src/CMakeLists.txt)
#   lib/cmake/talmor/                           find_package(talmor CONFIG COMPONENTS ...)
#   lib/pkgconfig/talmor.pc, talmor-terminal.pc pkg-config
#   libexec/talmor/talmor and its data files    the program, with what it reads beside it: it
#                                               finds its files in the folder of its executable
#   bin/talmor                                  a link to it
#   share/man/man1/talmor.1.gz                  its man page
include(CMakePackageConfigHelpers)

set(TALMOR_INSTALLED_COMPONENTS toolkit headless)
if(TARGET talmor_terminal)
  list(APPEND TALMOR_INSTALLED_COMPONENTS terminal)
endif()
set(talmor_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/talmor)
configure_package_config_file(cmake/talmorConfig.cmake.in
  ${CMAKE_BINARY_DIR}/talmorConfig.cmake INSTALL_DESTINATION ${talmor_cmake_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/talmorConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/talmorConfig.cmake ${CMAKE_BINARY_DIR}/talmorConfigVersion.cmake
  DESTINATION ${talmor_cmake_dir} COMPONENT toolkit)

# The headless library links libpng and zlib when it was built for a static program; otherwise
# it loads them at the first picture and only their headers are needed.
if(TALMOR_STATIC)
  set(TALMOR_PC_PICTURE_LIBRARIES "Requires: libpng zlib")
else()
  set(TALMOR_PC_PICTURE_LIBRARIES "Requires.private: libpng zlib")
endif()
configure_file(cmake/talmor.pc.in ${CMAKE_BINARY_DIR}/talmor.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/talmor.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
  COMPONENT toolkit)
if(TARGET talmor_terminal)
  configure_file(cmake/talmor-terminal.pc.in ${CMAKE_BINARY_DIR}/talmor-terminal.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/talmor-terminal.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT terminal)
endif()

set(talmor_program_dir ${CMAKE_INSTALL_LIBEXECDIR}/talmor)
install(TARGETS talmor RUNTIME DESTINATION ${talmor_program_dir} COMPONENT program)
file(GLOB talmor_data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.TXT)
install(FILES ${talmor_data_files} DESTINATION ${talmor_program_dir} COMPONENT program)
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK ../${talmor_program_dir}/talmor
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/talmor\" SYMBOLIC)"
  COMPONENT program)

# The man page, compressed as Debian installs man pages.
set(talmor_man_page ${CMAKE_BINARY_DIR}/talmor.1.gz)
add_custom_command(OUTPUT ${talmor_man_page}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/docs/talmor.1 > ${talmor_man_page}
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/talmor.1 VERBATIM)
add_custom_target(talmor_man_page ALL DEPENDS ${talmor_man_page})
install(FILES ${talmor_man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
