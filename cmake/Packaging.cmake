# Debian packages made by cpack in the build folder: brx-client (the client `brx`) and brx-server
# (the server, its systemd unit and settings, maintainer scripts that make the user brx and
# /var/lib/brx and enable the service). Files under packaging/.
#
#   cmake --build <build> --target brx brx-server && cd <build> && cpack
#
# Installed to /usr; the few files whose place Debian fixes (/etc) have absolute destinations.

include(GNUInstallDirs)

set(BRX_PACKAGING_DIR "${CMAKE_CURRENT_LIST_DIR}/../packaging")
cmake_path(NORMAL_PATH BRX_PACKAGING_DIR)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brx)
set(CPACK_PACKAGE_VENDOR "BRX")
set(CPACK_PACKAGE_CONTACT "BRX maintainers <brx@localhost>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Only what the two packages hold; tests and benchmarks install nothing.
set(CPACK_COMPONENTS_ALL client server)
set(CPACK_DEB_COMPONENT_INSTALL ON)

set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps (package dpkg-dev).
find_program(BRX_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(BRX_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME brx-client)
# One string: the first line is the summary, the rest the long description.
string(CONCAT CPACK_COMPONENT_CLIENT_DESCRIPTION
  "BRX, desktop client for take-away and delivery food businesses\n"
  "Order takers take orders on the telephone, shops send them out with drivers and settle\n"
  "with them, and the back office keeps the registers, prints reports and invoices. Every\n"
  "read and write goes to an application server such as brx-server.")
set(CPACK_DEBIAN_CLIENT_PACKAGE_SECTION misc)
# TLS (server=https://...) goes through Qt's OpenSSL plug-in, which loads libssl at run time, and
# checks certificates against the system's authorities.
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "libssl3, ca-certificates")
# The X11 platform plug-in comes with libqt6gui6; Wayland sessions may use Qt's own.
set(CPACK_DEBIAN_CLIENT_PACKAGE_SUGGESTS "qt6-wayland, cups-client, brx-server")
set(CPACK_DEBIAN_CLIENT_PACKAGE_CONTROL_EXTRA "${BRX_PACKAGING_DIR}/client/conffiles")

set(CPACK_DEBIAN_SERVER_PACKAGE_NAME brx-server)
string(CONCAT CPACK_COMPONENT_SERVER_DESCRIPTION
  "BRX application server\n"
  "The reference application server of the BRX client, run as a systemd service. It keeps\n"
  "each company in its own SQLite database under /var/lib/brx, or in PostgreSQL.")
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
# The SQL drivers are plug-ins Qt loads at run time; shlibdeps cannot see them, nor libssl,
# which Qt's TLS plug-in loads for --tls-cert. adduser makes the system user,
# init-system-helpers enables the service.
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS
  "libqt6sql6-sqlite, libqt6sql6-psql, libssl3, adduser, init-system-helpers")
set(CPACK_DEBIAN_SERVER_PACKAGE_SUGGESTS "postgresql-client")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
  "${BRX_PACKAGING_DIR}/server/conffiles;${BRX_PACKAGING_DIR}/server/postinst;${BRX_PACKAGING_DIR}/server/prerm;${BRX_PACKAGING_DIR}/server/postrm")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
