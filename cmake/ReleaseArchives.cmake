# Release archives, one per deliverable: the install tree under a top folder
# named like the archive, pellando-VERSION-SYSTEM-PROCESSOR, with
# SHA256SUMS.txt. A zip for Windows, a tar.gz elsewhere. Made by
# scripts/package.sh (cpack --config build/TARGET/CPackConfig.cmake).
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(extension zip)
  set(system windows)
elseif(APPLE)
  set(CPACK_GENERATOR TGZ)
  set(extension tar.gz)
  set(system macos)
else()
  set(CPACK_GENERATOR TGZ)
  set(extension tar.gz)
  set(system linux)
endif()
if(APPLE AND CMAKE_OSX_ARCHITECTURES)
  string(REPLACE ";" "+" processor "${CMAKE_OSX_ARCHITECTURES}")
else()
  string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" processor)
endif()

# What the archive delivers, by install component (cmake/Install.cmake). The
# 64-bit Windows archive is for tools, a 64-bit Python among them: the tool
# library and the program, without the plug-in, which Orvex loads from the
# 32-bit archive only (a 64-bit build of it would not load there). The
# 32-bit archive keeps its tool library too: 32-bit tools and a 32-bit Python
# need one of their own bitness.
# Each also carries the target's Python wheel (cmake/Wheel.cmake), where
# the build makes one.
if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(archive_components program tools common wheel)
  set(PELLANDO_ARCHIVE_PLUGIN OFF)  # for the tests and the wheel
else()
  set(archive_components plugin program tools common wheel)
  set(PELLANDO_ARCHIVE_PLUGIN ON)
endif()
# Each component installed into the one tree that is archived (the
# archive is not made by component, so that the checksums that cmake/
# WriteChecksums.cmake writes into the tree go with it).
set(CPACK_INSTALL_CMAKE_PROJECTS)
foreach(component IN LISTS archive_components)
  list(APPEND CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};${component};/")
endforeach()

set(CPACK_PACKAGE_NAME pellando)
set(CPACK_PACKAGE_VENDOR "The Pellando developers")
set(CPACK_PACKAGE_FILE_NAME pellando-${PROJECT_VERSION}-${system}-${processor})
# The archive's file name (for the tests: CPack's own variable is gone after include(CPack)).
set(PELLANDO_ARCHIVE ${CPACK_PACKAGE_FILE_NAME}.${extension})
# A checksum file beside the archive, for its download, and one inside, for
# the unpacked files.
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/WriteChecksums.cmake)
include(CPack)
