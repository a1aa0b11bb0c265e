# The Debian package, made by "cpack -G DEB" in a build folder (scripts/package.sh builds one for release).

set(CPACK_PACKAGE_NAME vellumo)
set(CPACK_PACKAGE_VENDOR "Vellumo")
set(CPACK_PACKAGE_CONTACT "Vellumo <support@vellumo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "join PDF documents and pictures into one PDF")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Vellumo joins PDF documents and image files (BMP, JPEG, GIF, PNG, TIFF) into one PDF document: an ordered "
    "list of files, the pages of each and their order, the output's options set once. It comes as a desktop "
    "program, vellumo, and a command-line program, vellumo-cli, over the same core.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://vellumo.org")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The shared libraries the programs link give the dependencies; what Qt loads at run time is named here: the
# window system plugins, and the TIFF reader of the page previews.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(VELLUMO_BUILD_GUI)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-image-formats-plugins")
endif()

include(CPack)
