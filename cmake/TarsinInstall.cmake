# Installation: the library, its public headers under include/tarsin/, a CMake
# package (find_package(Tarsin) gives Tarsin::Tarsin) and a pkg-config file.
include(CMakePackageConfigHelpers)

install(TARGETS Tarsin
    EXPORT TarsinTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/tarsin
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_BINARY_DIR}/src/include/tarsin/tarsin_export.h ${TARSIN_VERSION_HEADER}
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tarsin)

set(TARSIN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Tarsin)
install(EXPORT TarsinTargets
    NAMESPACE Tarsin::
    DESTINATION ${TARSIN_CMAKE_DIR})
configure_package_config_file(cmake/TarsinConfig.cmake.in
    ${PROJECT_BINARY_DIR}/TarsinConfig.cmake
    INSTALL_DESTINATION ${TARSIN_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/TarsinConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/TarsinConfig.cmake
    ${PROJECT_BINARY_DIR}/TarsinConfigVersion.cmake
    DESTINATION ${TARSIN_CMAKE_DIR})

# The pkg-config file names its prefix relative to its own place, so that an
# installation moved with "cmake --install --prefix" stays usable.
file(RELATIVE_PATH TARSIN_PC_TO_PREFIX "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
string(REGEX REPLACE "/$" "" TARSIN_PC_TO_PREFIX "${TARSIN_PC_TO_PREFIX}")
configure_file(cmake/tarsin.pc.in ${PROJECT_BINARY_DIR}/tarsin.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tarsin.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
