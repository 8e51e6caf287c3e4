# dav1d, the AV1 decoder behind libCorvik's Veximg images; included after the Corvik target is made.
pkg_check_modules(DAV1D REQUIRED IMPORTED_TARGET dav1d)
target_link_libraries(Corvik PRIVATE PkgConfig::DAV1D)
