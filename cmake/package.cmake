# `make package`: Debian packages built with CPack from the install rules (cmake/install.cmake):
#   talmor         the program, its files and its man page
#   libtalmor-dev  the libraries, headers, CMake package files and pkg-config files
# Written to <build>/packages/.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME talmor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "TALMOR developers <talmor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "full-screen text-mode programs in the classic PC style, on an emulated PC")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Without the debugging information of a RelWithDebInfo build: what a package installs.
set(CPACK_STRIP_FILES TRUE)

# One package per group: the program, and everything a developer builds against.
set(CPACK_COMPONENTS_GROUPING ONE_PER_GROUP)
include(CPackComponent)
cpack_add_component_group(program)
cpack_add_component_group(dev)
cpack_add_component(program GROUP program)
foreach(layer base pc headless toolkit terminal)
  cpack_add_component(${layer} GROUP dev)
endforeach()

set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME talmor)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SECTION utils)
# The C++ library is linked in; the terminal needs only the terminfo library of ncurses.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS
  "libc6 (>= 2.34), libtinfo6 (>= 6), libpng16-16 (>= 1.6), zlib1g (>= 1:1.2)")
# The VGA font that screenshots are drawn with.
set(CPACK_DEBIAN_PROGRAM_PACKAGE_RECOMMENDS "console-data")
set(CPACK_COMPONENT_PROGRAM_DESCRIPTION
  "The TALMOR program, in the terminal or headless\n\
Runs the TALMOR program on an emulated PC (80 x 25 text screen in code page 437, keyboard, mouse,\n\
expanded memory, DOS files over host directories) in a terminal, or headless on a script, with\n\
screen dumps, PNG screenshots and asciinema recordings.")

set(CPACK_DEBIAN_DEV_PACKAGE_NAME libtalmor-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libncurses-dev, libpng-dev, zlib1g-dev")
set(CPACK_COMPONENT_GROUP_DEV_DESCRIPTION
  "The TALMOR toolkit: static libraries, headers, CMake and pkg-config files\n\
A C++20 toolkit for full-screen text-mode programs in the classic PC style (menus, boxes,\n\
fields, a manual viewer, expanded memory, DOS services) on an emulated PC, with a terminal\n\
front end and a headless one for tests.")
set(CPACK_COMPONENT_GROUP_PROGRAM_DESCRIPTION "${CPACK_COMPONENT_PROGRAM_DESCRIPTION}")

include(CPack)
