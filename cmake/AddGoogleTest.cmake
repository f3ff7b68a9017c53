# GoogleTest for the test suites: the targets pellando_gtest and
# pellando_gtest_main, from one of two places. (Our own names: a package that
# was found but does not link leaves its GTest:: targets defined here.)
#
# An installed package (find_package(GTest CONFIG): Debian's libgtest-dev,
# Homebrew's googletest), in a native build only, and only when a small test
# program built with this build's compiler and flags links with it: a
# package built for another C++ standard library (a libstdc++ one in a libc++
# build) fails there.
#
# Otherwise GoogleTest's sources (a checkout of the repository, or Debian's
# googletest package), built as part of this build with the same compiler
# and flags. Cross builds (mingw, -m32) and the sanitized and fuzzing builds,
# whose test framework must be instrumented like the code it tests, always
# take this road. A source folder named or found once is kept.
option(PELLANDO_GTEST_PACKAGE "Use an installed GoogleTest package in a native build, when it links" ON)

set(gtest_package_allowed OFF)
if(PELLANDO_GTEST_PACKAGE AND NOT PELLANDO_GTEST_SOURCE_DIR AND NOT CMAKE_CROSSCOMPILING
   AND NOT PELLANDO_SANITIZE AND NOT PELLANDO_TSAN AND NOT PELLANDO_FUZZ)
  set(gtest_package_allowed ON)
endif()

if(gtest_package_allowed)
  find_package(GTest CONFIG QUIET)
endif()
if(gtest_package_allowed AND GTest_FOUND AND TARGET GTest::gtest_main)
  # Whether the package links, asked once per build folder. A string
  # comparison's failure message takes std::string arguments, whose mangled
  # names differ between the standard libraries.
  if(NOT DEFINED PELLANDO_GTEST_PACKAGE_LINKS)
    set(probe_dir ${CMAKE_BINARY_DIR}/CMakeFiles/gtest-package-probe)
    file(WRITE ${probe_dir}/probe.cpp [[
#include <gtest/gtest.h>
#include <string>
TEST(Probe, ComparesStrings) { EXPECT_EQ(std::string("a"), std::string("a")); }
]])
    try_compile(links ${probe_dir}/build ${probe_dir}/probe.cpp
      CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON
      LINK_LIBRARIES GTest::gtest_main
      OUTPUT_VARIABLE probe_output)
    set(PELLANDO_GTEST_PACKAGE_LINKS ${links} CACHE INTERNAL "The installed GoogleTest links with this build")
    if(NOT links)
      file(WRITE ${probe_dir}/output.log "${probe_output}")
    endif()
  endif()
  if(PELLANDO_GTEST_PACKAGE_LINKS)
    message(STATUS "GoogleTest: the installed package in ${GTest_DIR}")
    add_library(pellando_gtest INTERFACE)
    target_link_libraries(pellando_gtest INTERFACE GTest::gtest)
    add_library(pellando_gtest_main INTERFACE)
    target_link_libraries(pellando_gtest_main INTERFACE GTest::gtest_main)
    return()
  endif()
  message(STATUS "GoogleTest: the installed package in ${GTest_DIR} does not link with this build's "
    "standard library (see CMakeFiles/gtest-package-probe/output.log); building it from its sources")
endif()

# The top of a GoogleTest checkout: googletest/ and googlemock/ below it.
# Host paths, also in a cross build.
set(gtest_places $ENV{GTEST_ROOT} /usr/src/googletest /usr/local/src/googletest
  /opt/local/src/googletest ${PROJECT_SOURCE_DIR}/../googletest)
find_path(PELLANDO_GTEST_SOURCE_DIR
  NAMES googletest/include/gtest/gtest.h
  PATHS ${gtest_places}
  DOC "GoogleTest's sources: the folder that holds googletest/ and googlemock/"
  NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT PELLANDO_GTEST_SOURCE_DIR OR NOT EXISTS ${PELLANDO_GTEST_SOURCE_DIR}/CMakeLists.txt
   OR NOT EXISTS ${PELLANDO_GTEST_SOURCE_DIR}/googletest/include/gtest/gtest.h)
  string(REPLACE ";" ", " places "${gtest_places}")
  if(gtest_package_allowed)
    set(package "no installed GoogleTest package links with this build, and ")
  endif()
  message(FATAL_ERROR "GoogleTest not found: ${package}its sources are not in "
    "PELLANDO_GTEST_SOURCE_DIR (${PELLANDO_GTEST_SOURCE_DIR}) nor in any of ${places}.\n"
    "Install them (Debian: apt-get install googletest, or scripts/install-deps.sh; macOS: "
    "brew install googletest for native builds), or name a GoogleTest checkout with "
    "-DPELLANDO_GTEST_SOURCE_DIR=PATH or the environment variable GTEST_ROOT, or build "
    "without the tests: -DPELLANDO_TESTS=OFF.")
endif()
message(STATUS "GoogleTest: built from ${PELLANDO_GTEST_SOURCE_DIR}")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${PELLANDO_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
add_library(pellando_gtest INTERFACE)
target_link_libraries(pellando_gtest INTERFACE gtest)
add_library(pellando_gtest_main INTERFACE)
target_link_libraries(pellando_gtest_main INTERFACE gtest_main)
