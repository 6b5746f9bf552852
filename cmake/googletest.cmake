# GoogleTest for the unit tests: GTest::gtest and GTest::gtest_main.
# The Linux build takes the installed library (libgtest-dev). A cross build
# cannot link that one: it builds GoogleTest itself, from the sources Debian
# ships with the googletest package, with the same compiler as the program.
# Nothing is downloaded.
if(CMAKE_CROSSCOMPILING)
  set(VESK_GOOGLETEST_SOURCE /usr/src/googletest/googletest
      CACHE PATH "GoogleTest's sources, built for a cross build's unit tests")
  if(NOT EXISTS ${VESK_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${VESK_GOOGLETEST_SOURCE}: "
                        "install the googletest package, or set VESK_GOOGLETEST_SOURCE "
                        "(or turn VESK_TESTS off)")
  endif()
  # The program starts no thread, and neither need its tests.
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${VESK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL
                   SYSTEM)
  # GoogleTest names its targets GTest::gtest and GTest::gtest_main itself
  # from version 1.11 on.
  if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
endif()
