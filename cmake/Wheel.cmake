# The Python package as a wheel for this target's platform, with the
# libraries inside the package's folder, where it finds them first:
# build/TARGET/wheel/pellando-VERSION-py3-none-PLATFORM.whl, made by
# scripts/make-wheel.py (standard library only: no setuptools, no index).
# Release archives carry it in lib/python/ (component "wheel").
#
# The tool library goes in always; the plug-in library where the target's
# archive delivers one (not the 64-bit Windows one: Orvex loads the 32-bit
# DLL only). Windows: win_amd64 or win32. Linux: the manylinux_2_X tag that
# the libraries' needs allow, worked out from their symbol versions when the
# wheel is made. With Debian 12's compilers they need GLIBC_2.33 (stat,
# fstat, lstat) and GLIBCXX_3.4.29 (libstdc++ of gcc 11), hence
# manylinux_2_34 (the policy of glibc 2.34 and gcc 11's libstdc++). Linking
# libstdc++ and libgcc statically would not lower it: their archives bring
# arc4random (GLIBC_2.36), _dl_find_object (GLIBC_2.35) and the pthread
# functions of GLIBC_2.34, and the plug-in library's C++ callers would get a
# second C++ runtime. No wheel where the libraries need what a manylinux
# system lacks (libc++, a sanitizer's runtime), nor on macOS yet.
set(wheel_platform)
if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(wheel_platform win_amd64)
  else()
    set(wheel_platform win32)
  endif()
elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
       AND NOT PELLANDO_SANITIZE AND NOT PELLANDO_TSAN AND NOT PELLANDO_FUZZ)
  set(wheel_platform --manylinux)
endif()

if(wheel_platform AND PELLANDO_PYTHON)
  set(PELLANDO_WHEEL_DIR ${PROJECT_BINARY_DIR}/wheel)
  set(wheel_targets pellando_tools)
  if(PELLANDO_ARCHIVE_PLUGIN)
    list(APPEND wheel_targets ${PELLANDO_LIBRARY})
  endif()
  list(TRANSFORM wheel_targets REPLACE ".+" "$<TARGET_FILE:\\0>" OUTPUT_VARIABLE wheel_libraries)
  # For the wheel's test (tests/CMakeLists.txt): the libraries' names, the tag.
  list(TRANSFORM wheel_targets REPLACE ".+" "$<TARGET_FILE_NAME:\\0>" OUTPUT_VARIABLE PELLANDO_WHEEL_LIBRARIES)
  if(wheel_platform STREQUAL "--manylinux")
    set(wheel_tag --manylinux --objdump ${CMAKE_OBJDUMP})
    set(PELLANDO_WHEEL_PLATFORM manylinux)
  else()
    set(wheel_tag --platform ${wheel_platform})
    set(PELLANDO_WHEEL_PLATFORM ${wheel_platform})
  endif()
  file(GLOB_RECURSE wheel_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/python/pellando/*.py)
  add_custom_command(OUTPUT ${PELLANDO_WHEEL_DIR}/made
    COMMAND ${PELLANDO_PYTHON} ${PROJECT_SOURCE_DIR}/scripts/make-wheel.py --source ${PROJECT_SOURCE_DIR}/python
      --out ${PELLANDO_WHEEL_DIR} --license ${PROJECT_SOURCE_DIR}/LICENSE ${wheel_tag} ${wheel_libraries}
    COMMAND ${CMAKE_COMMAND} -E touch ${PELLANDO_WHEEL_DIR}/made
    DEPENDS ${wheel_targets} ${wheel_sources} ${PROJECT_SOURCE_DIR}/scripts/make-wheel.py
      ${PROJECT_SOURCE_DIR}/python/pyproject.toml ${PROJECT_SOURCE_DIR}/python/pellando/VERSION
      ${PROJECT_SOURCE_DIR}/python/pellando/py.typed
    COMMENT "Making the Python wheel"
    VERBATIM)
  add_custom_target(python_wheel ALL DEPENDS ${PELLANDO_WHEEL_DIR}/made)
  # The wheel's name holds the tag, known once it is made: the folder's
  # wheel is installed, whatever its name.
  install(DIRECTORY ${PELLANDO_WHEEL_DIR}/ DESTINATION ${CMAKE_INSTALL_LIBDIR}/python COMPONENT wheel
    FILES_MATCHING PATTERN "*.whl")
elseif(wheel_platform)
  message(STATUS "No Python found: no wheel")
endif()
