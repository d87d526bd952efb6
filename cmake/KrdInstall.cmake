# Installation in Debian's layout and the two Debian packages built from it by CPack:
#   krd-appserver: the application server, krd-dbtool, the unit, its configuration and its user
#   krd-host:      the desktop host, the module plug-in, the help pages and the report definitions
# Private libraries go under /usr/lib/<triplet>/krd (the server's copies under .../krd/server, so
# the two packages share no file and install apart); programs find them through their RUNPATH,
# relative to themselves, so an installation into another root runs as well.

# Debian's prefix, so that `cmake --install` and the packages agree (and /etc is /etc).
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Installation prefix" FORCE)
endif()
# Installing (and packaging) takes what is built; it does not build every test first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(GNUInstallDirs)

set(KRD_PKGLIBDIR ${CMAKE_INSTALL_LIBDIR}/krd)
set(KRD_SERVER_LIBDIR ${KRD_PKGLIBDIR}/server)
set(KRD_DATADIR ${CMAKE_INSTALL_DATADIR}/krd)
set(KRD_SYSCONFDIR ${CMAKE_INSTALL_FULL_SYSCONFDIR}/krd)

# The host finds the plug-in, the help and the reports from its own folder.
function(krd_relative var to)
    file(RELATIVE_PATH rel ${CMAKE_INSTALL_FULL_BINDIR} ${to})
    set(${var} ${rel} PARENT_SCOPE)
endfunction()
krd_relative(rel_plugins ${CMAKE_INSTALL_FULL_LIBDIR}/krd)
krd_relative(rel_data ${CMAKE_INSTALL_FULL_DATADIR}/krd)
krd_relative(rel_config ${CMAKE_INSTALL_FULL_SYSCONFDIR}/krd)
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/host/base/installlayout.cpp
    TARGET_DIRECTORY krdhostbase
    PROPERTIES COMPILE_DEFINITIONS
        "KRD_REL_PLUGINDIR=\"${rel_plugins}\";KRD_REL_DATADIR=\"${rel_data}\";KRD_REL_SYSCONFDIR=\"${rel_config}\"")

# The programs' --version.
foreach(program krd-host krd-appserver krd-dbtool)
    target_compile_definitions(${program} PRIVATE KRD_VERSION="${PROJECT_VERSION}")
endforeach()

set(host_libs krdwire krdrtf krdhostbase krdhostdataset krdhostnet krdhostwidgets krdhostpickers
    krdhostreport krdhostscreens krddata Pkg_krd00900)
set(server_libs krdwire krdstorage)
foreach(lib ${host_libs})
    set_target_properties(${lib} PROPERTIES INSTALL_RPATH "$ORIGIN")
endforeach()
set_target_properties(krd-host PROPERTIES INSTALL_RPATH "$ORIGIN/${rel_plugins}")
krd_relative(rel_server_libs ${CMAKE_INSTALL_FULL_LIBDIR}/krd/server)
set_target_properties(krd-appserver krd-dbtool PROPERTIES INSTALL_RPATH "$ORIGIN/${rel_server_libs}")

install(TARGETS krd-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT host)
install(TARGETS ${host_libs} LIBRARY DESTINATION ${KRD_PKGLIBDIR} NAMELINK_SKIP COMPONENT host)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/help ${CMAKE_SOURCE_DIR}/reports
        DESTINATION ${KRD_DATADIR} COMPONENT host)
install(FILES ${KRD_QT_CATALOGUE} DESTINATION ${KRD_DATADIR}/translations COMPONENT host)
install(FILES ${CMAKE_SOURCE_DIR}/dist/krd-host.ini DESTINATION ${KRD_SYSCONFDIR} COMPONENT host)

install(TARGETS krd-appserver krd-dbtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT server)
install(TARGETS ${server_libs} LIBRARY DESTINATION ${KRD_SERVER_LIBDIR} NAMELINK_SKIP
        COMPONENT server)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/db DESTINATION ${KRD_DATADIR} COMPONENT server
        FILES_MATCHING PATTERN "*.sql")
install(FILES ${CMAKE_SOURCE_DIR}/dist/appserver.conf DESTINATION ${KRD_SYSCONFDIR}
        COMPONENT server)
install(FILES ${CMAKE_SOURCE_DIR}/dist/systemd/krd-appserver.service
        DESTINATION lib/systemd/system COMPONENT server)
install(FILES ${CMAKE_SOURCE_DIR}/dist/systemd/krd-appserver.sysusers
        DESTINATION lib/sysusers.d RENAME krd-appserver.conf COMPONENT server)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME krd)
set(CPACK_PACKAGE_VENDOR "KRD")
set(CPACK_PACKAGE_CONTACT "Equipe KRD <krd@localhost>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL server host)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# Our own libraries are found where the RUNPATH points, not in a package of their own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${CMAKE_BINARY_DIR}/bin)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME krd-appserver)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION database)
set(CPACK_DEBIAN_SERVER_DESCRIPTION
    "KRD application server of the product-test module\n Serves the product-test remote modules over TCP from a shared SQLite, PostgreSQL or\n Firebird database; krd-dbtool creates the schema and loads the demo set.")
# The Qt drivers are plug-ins: no library links them, so they are named here.
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "libqt6sql6-sqlite | libqt6sql6-psql | libqt6sql6-ibase")
set(CPACK_DEBIAN_SERVER_PACKAGE_SUGGESTS "libqt6sql6-psql, libqt6sql6-ibase")
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${CMAKE_SOURCE_DIR}/dist/debian/krd-appserver/postinst
    ${CMAKE_SOURCE_DIR}/dist/debian/krd-appserver/prerm
    ${CMAKE_SOURCE_DIR}/dist/debian/krd-appserver/postrm
    ${CMAKE_SOURCE_DIR}/dist/debian/krd-appserver/conffiles)
set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_HOST_PACKAGE_NAME krd-host)
set(CPACK_DEBIAN_HOST_DESCRIPTION
    "KRD desktop host with the product-test module\n The quality team's desktop program, with the product-test module, its help pages and\n the test report definition.")
set(CPACK_DEBIAN_HOST_PACKAGE_DEPENDS "libqt6sql6-sqlite | libqt6sql6-psql | libqt6sql6-ibase")
set(CPACK_DEBIAN_HOST_PACKAGE_RECOMMENDS "libqt6sql6-sqlite")
set(CPACK_DEBIAN_HOST_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/dist/debian/krd-host/conffiles)
include(CPack)
