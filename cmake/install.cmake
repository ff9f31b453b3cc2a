# Installation: the library with its public headers, the program, the data it finds relative to its
# prefix (share/tamberlo257: database scripts, the demo site), the settings file, a CMake package, a
# pkg-config file, the systemd unit, and the Debian package built by `cpack -G DEB`.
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

# The settings file, with the installation's state folder.
file(READ etc/tamberlo257.ini settings)
string(REPLACE "SettingsFolder=var" "SettingsFolder=${TAMBERLO257_STATE_DIR}" settings "${settings}")
string(REPLACE "RegistryFile=var/" "RegistryFile=${TAMBERLO257_STATE_DIR}/" settings "${settings}")
file(WRITE ${CMAKE_BINARY_DIR}/packaging/tamberlo257.ini "${settings}")
install(FILES ${CMAKE_BINARY_DIR}/packaging/tamberlo257.ini packaging/environment
  DESTINATION ${CMAKE_INSTALL_SYSCONFDIR}/tamberlo257)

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

configure_file(packaging/tamberlo257.service.in ${CMAKE_BINARY_DIR}/packaging/tamberlo257.service @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/tamberlo257.service DESTINATION lib/systemd/system)

# The Debian package: configure with -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_SYSCONFDIR=/etc
# -DTAMBERLO257_STATE_DIR=/var/lib/tamberlo257, then run cpack -G DEB.
set(CPACK_PACKAGE_NAME tamberlo257)
set(CPACK_PACKAGE_VENDOR "tamberlo257 developers")
set(CPACK_PACKAGE_CONTACT "tamberlo257 developers <developers@tamberlo257.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Components and page host for a members' web site")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Besides the computed libraries: the postinst creates the service's user.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The SQLite ODBC and FreeTDS drivers are loaded by unixODBC at run time, so shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tdsodbc, libsqliteodbc")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/conffiles ${CMAKE_SOURCE_DIR}/packaging/postinst
  ${CMAKE_SOURCE_DIR}/packaging/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
