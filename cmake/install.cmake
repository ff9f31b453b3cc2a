# Installation: the library with its public headers, the program with its manual page, the data it
# finds relative to its prefix (share/tamberlo257: database scripts, the demo site, the settings
# template), the settings file, a CMake package, a pkg-config file and the systemd unit. The Debian
# packages are built from the same installation by debian/rules.
include(CMakePackageConfigHelpers)

# Where the state of an installation lives (settings files of pages, the class registry). Relative paths
# are taken from the installation; the Debian package uses /var/lib/tamberlo257.
set(TAMBERLO257_STATE_DIR "var" CACHE STRING "Folder of the settings files and class registry of an installation")

install(TARGETS tamberlo257 EXPORT tamberlo257Targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development)
install(TARGETS tamberlo257_app RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY db/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tamberlo257/db)
install(DIRECTORY site/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tamberlo257/site)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/tamberlo257.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The installed settings: the source tree's, with the installation's state folder and without its
# development key. An installation makes its own key: share/tamberlo257/make-settings writes the
# settings file from the template share/tamberlo257/tamberlo257.ini with a random one (the Debian
# package's postinst runs it); TAMBERLO257_INSTALL_SETTINGS also installs the keyless file itself.
file(READ etc/tamberlo257.ini settings)
string(REPLACE "SettingsFolder=var" "SettingsFolder=${TAMBERLO257_STATE_DIR}" settings "${settings}")
string(REPLACE "RegistryFile=var/" "RegistryFile=${TAMBERLO257_STATE_DIR}/" settings "${settings}")
string(REGEX REPLACE "; DEVELOPMENT KEY[^\n]*\n[^\n]*\nCipherKey=[^\n]*" "; The key of this installation (share/tamberlo257/make-settings writes one).\n;CipherKey="
  settings "${settings}")
if(NOT settings MATCHES "\n;CipherKey=\n" OR settings MATCHES "\nCipherKey=")
  message(FATAL_ERROR "etc/tamberlo257.ini: its development CipherKey could not be left out of the installed settings")
endif()
file(WRITE ${CMAKE_BINARY_DIR}/packaging/tamberlo257.ini "${settings}")
install(FILES ${CMAKE_BINARY_DIR}/packaging/tamberlo257.ini DESTINATION ${CMAKE_INSTALL_DATADIR}/tamberlo257)
install(PROGRAMS packaging/make-settings DESTINATION ${CMAKE_INSTALL_DATADIR}/tamberlo257)
option(TAMBERLO257_INSTALL_SETTINGS "Install the settings file (without a key) into the settings folder" ON)
if(TAMBERLO257_INSTALL_SETTINGS)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/tamberlo257.ini DESTINATION ${CMAKE_INSTALL_SYSCONFDIR}/tamberlo257)
endif()
install(FILES packaging/environment DESTINATION ${CMAKE_INSTALL_SYSCONFDIR}/tamberlo257)

# find_package(tamberlo257 CONFIG) gives tamberlo257::tamberlo257.
set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/tamberlo257)
install(EXPORT tamberlo257Targets NAMESPACE tamberlo257:: DESTINATION ${config_dir})
configure_package_config_file(packaging/tamberlo257Config.cmake.in ${CMAKE_BINARY_DIR}/packaging/tamberlo257Config.cmake
  INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/packaging/tamberlo257ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/packaging/tamberlo257Config.cmake
  ${CMAKE_BINARY_DIR}/packaging/tamberlo257ConfigVersion.cmake DESTINATION ${config_dir})

# pkg-config --cflags --libs tamberlo257; the prefix is found from the file's own place, so the file
# serves wherever the tree is installed.
file(RELATIVE_PATH pc_to_prefix /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
set(pc_prefix "\${pcfiledir}/${pc_to_prefix}")
configure_file(packaging/tamberlo257.pc.in ${CMAKE_BINARY_DIR}/packaging/tamberlo257.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/tamberlo257.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

set(TAMBERLO257_SYSTEMD_UNIT_DIR lib/systemd/system CACHE STRING "Folder of the systemd unit (relative: in the prefix)")
configure_file(packaging/tamberlo257.service.in ${CMAKE_BINARY_DIR}/packaging/tamberlo257.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/tamberlo257.service DESTINATION ${TAMBERLO257_SYSTEMD_UNIT_DIR})
