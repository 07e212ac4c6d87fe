# Installation as a desktop program and the Debian package.
#
# The viewer works on files in its working folder, which the installed data
# folder is not for a user. The command users type, `kelmo`, is a launcher:
# it copies the bundled files into the user's data folder and starts the
# viewer, kept out of PATH in libexec as kelmo-viewer, working there. The
# desktop entry runs the same command.
set(_kelmo_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(_kelmo_data ${PROJECT_SOURCE_DIR}/data)

set(_kelmo_viewer_dir ${CMAKE_INSTALL_LIBEXECDIR}/kelmo)
install(PROGRAMS $<TARGET_FILE:kelmo> DESTINATION ${_kelmo_viewer_dir} RENAME kelmo-viewer)
# The viewer starts it from its own folder for every mesh it opens.
install(TARGETS kelmo-mesh-reader RUNTIME DESTINATION ${_kelmo_viewer_dir})
# A renamed program is not stripped with the targets; strip it the same way.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_LIBEXECDIR}/kelmo/kelmo-viewer\")
  # The compiler's version notes only take room in a package.
  foreach(program kelmo-viewer kelmo-mesh-reader)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}${CMAKE_INSTALL_FULL_LIBEXECDIR}/kelmo/\${program}\")
  endforeach()
endif()")

file(RELATIVE_PATH KELMO_LAUNCH_REL_DATA_DIR "${CMAKE_INSTALL_FULL_BINDIR}" "${KELMO_DATA_DIR}")
set(KELMO_VIEWER_PATH "${CMAKE_INSTALL_FULL_LIBEXECDIR}/kelmo/kelmo-viewer")
file(RELATIVE_PATH KELMO_LAUNCH_REL_VIEWER "${CMAKE_INSTALL_FULL_BINDIR}" "${KELMO_VIEWER_PATH}")
configure_file(${_kelmo_packaging}/kelmo-launcher.sh ${PROJECT_BINARY_DIR}/packaging/kelmo @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/kelmo DESTINATION ${CMAKE_INSTALL_BINDIR})

# Model, demo animations and help pages all go straight into share/kelmo: the
# launcher copies that folder as it is, and the help lookup checks it first.
file(GLOB _kelmo_animations CONFIGURE_DEPENDS ${_kelmo_data}/*.ani)
install(FILES ${_kelmo_data}/Kelmo.dat ${_kelmo_animations} DESTINATION ${CMAKE_INSTALL_DATADIR}/kelmo OPTIONAL)
install(DIRECTORY ${_kelmo_data}/help/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kelmo OPTIONAL)

install(FILES ${_kelmo_packaging}/kelmo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_kelmo_packaging}/kelmo-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME kelmo.xml)
install(FILES ${_kelmo_packaging}/io.github.kelmo.Kelmo.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the changelog go in compressed, as Debian has them; -n
# keeps names and times out of the archives, so a rebuild gives the same bytes.
find_program(KELMO_GZIP gzip REQUIRED)
set(_kelmo_docs ${PROJECT_BINARY_DIR}/packaging)
configure_file(${_kelmo_packaging}/changelog.in ${_kelmo_docs}/changelog @ONLY)
set(_kelmo_compressed)
foreach(_plain ${_kelmo_packaging}/kelmo.1 ${_kelmo_packaging}/kelmo-viewer.1 ${_kelmo_docs}/changelog)
  get_filename_component(_name ${_plain} NAME)
  add_custom_command(OUTPUT ${_kelmo_docs}/${_name}.gz
                     COMMAND sh -c "${KELMO_GZIP} -9nc '${_plain}' > '${_kelmo_docs}/${_name}.gz'"
                     DEPENDS ${_plain} VERBATIM)
  list(APPEND _kelmo_compressed ${_kelmo_docs}/${_name}.gz)
endforeach()
add_custom_target(kelmo_compressed_docs ALL DEPENDS ${_kelmo_compressed})
install(FILES ${_kelmo_docs}/kelmo.1.gz ${_kelmo_docs}/kelmo-viewer.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_kelmo_docs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelmo)
install(FILES ${_kelmo_packaging}/kelmo.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME kelmo)

foreach(_size 16 32 48 64 128 256)
  install(FILES ${_kelmo_data}/icons/kelmo-${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps RENAME kelmo.png)
endforeach()
install(FILES ${_kelmo_data}/icons/kelmo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kelmo RENAME copyright)

# ---- Debian package (cpack -G DEB) ----
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kelmo")
set(CPACK_PACKAGE_VENDOR "Kelmo developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# The binary has the data folder compiled in, so the package must install
# under the prefix the build was configured with (-DCMAKE_INSTALL_PREFIX=/usr
# for a distribution-style package).
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_PACKAGE_CONTACT "Kelmo developers <kelmo@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Kelmo developers <kelmo@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION "graphics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debug information stays in the build tree.
set(CPACK_STRIP_FILES ON)
# The first line of the package description is CPACK_PACKAGE_DESCRIPTION_SUMMARY.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kelmo draws a three-dimensional wireframe model of a spacecraft at any
orientation and zoom, as one flat picture or as a stereo pair for prism,
red-green or red-blue glasses. It animates the model by fixed angle steps
or along a flight path of key frames, edits animation tables with a
preview, and saves pictures as bitmaps or PostScript. Pictures export as
PNG, SVG or PDF and animations as numbered frames or MP4, WebM or GIF
videos, from the window or from a command line that needs no display.")
# The versioned library dependencies come from dpkg-shlibdeps when it is
# there (scripts/checks/package.sh checks that the Qt libraries are among
# them). The platform plugins and FFmpeg's libraries (opened for the first
# video, src/export/FfmpegLibraries.h) are loaded at run time, so no linker
# sees them.
find_program(KELMO_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(KELMO_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libavcodec59, libavformat59, libavutil57, libswscale6")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libqt6widgets6 (>= 6.2), libqt6gui6 (>= 6.2), libqt6core6 (>= 6.2), qt6-qpa-plugins, libavcodec59, libavformat59, libavutil57, libswscale6, libassimp5, libc6, libstdc++6")
endif()
include(CPack)
