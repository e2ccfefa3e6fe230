# Debian packages of the server (brisklane-server) and the app (brisklane), made by `cpack` in a
# build folder. The server's package installs the binary, a systemd unit with the usual sandboxing,
# its config file under /etc (read by `serve --config`), a logrotate rule and its docs; a system
# user of its own is made on install. Runtime dependencies are read from the binaries
# (dpkg-shlibdeps).

if(TARGET brisklane-server)
  set(server_package ${PROJECT_SOURCE_DIR}/server/deploy/package)
  install(TARGETS brisklane-server RUNTIME DESTINATION bin COMPONENT server)
  # Beside the binary as admin/DemoVideo.cpp looks for it: <bin>/../lib/brisklane-server.
  install(TARGETS brisk_video LIBRARY DESTINATION lib/brisklane-server COMPONENT server)
  install(FILES ${server_package}/brisklane-server.service DESTINATION lib/systemd/system COMPONENT server)
  install(FILES ${server_package}/server.conf DESTINATION /etc/brisklane COMPONENT server)
  install(FILES ${server_package}/brisklane-server.logrotate DESTINATION /etc/logrotate.d
          RENAME brisklane-server COMPONENT server)
  install(FILES ${PROJECT_SOURCE_DIR}/server/README.md DESTINATION share/doc/brisklane-server COMPONENT server)
  install(FILES ${PROJECT_SOURCE_DIR}/server/deploy/nginx-two-servers.conf
                ${PROJECT_SOURCE_DIR}/server/deploy/nginx-console.conf
          DESTINATION share/doc/brisklane-server/examples COMPONENT server)
  install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/verify-draw DESTINATION share/doc/brisklane-server/examples
          COMPONENT server)
  # The operator's edits of the config and the rotation rule survive upgrades.
  file(WRITE ${CMAKE_BINARY_DIR}/package/server/conffiles
       "/etc/brisklane/server.conf\n/etc/logrotate.d/brisklane-server\n")
  list(APPEND CPACK_COMPONENTS_ALL server)
endif()
if(TARGET brisklane)
  install(TARGETS brisklane RUNTIME DESTINATION bin COMPONENT app)
  list(APPEND CPACK_COMPONENTS_ALL app)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brisklane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Brisklane developers <dev@brisklane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Daily prize competitions paid for with activity")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME brisklane-server)
set(CPACK_COMPONENT_SERVER_DESCRIPTION
    "Brisklane game server\n The game server of the Brisklane app over SQLite or PostgreSQL, with its systemd unit.")
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_SERVER_PACKAGE_SUGGESTS "postgresql, nginx, logrotate")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${server_package}/postinst ${server_package}/prerm ${CMAKE_BINARY_DIR}/package/server/conffiles)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_APP_PACKAGE_NAME brisklane)
set(CPACK_COMPONENT_APP_DESCRIPTION "Brisklane app\n Daily prize competitions paid for with activity (SDL2).")
set(CPACK_DEBIAN_APP_PACKAGE_DEPENDS "fonts-dejavu-core")

include(CPack)
