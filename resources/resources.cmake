# Embeds the resource tree into wardlet_app and installs the desktop entry.
# Included from app/CMakeLists.txt: the rcc and lrelease rules must live in the
# directory of the target they feed.
set(WARDLET_RES ${CMAKE_SOURCE_DIR}/resources)

# Icons and sounds (resources.qrc), stored as they are. An object library,
# linked by its objects, so the static initialiser reaches every executable
# that links wardlet_app instead of being dropped with an unused archive member.
qt_add_resources(wardlet_rcc_sources ${WARDLET_RES}/resources.qrc OPTIONS --no-compress)
add_library(wardlet_resources OBJECT ${wardlet_rcc_sources})
target_link_libraries(wardlet_resources PRIVATE Qt6::Core)
target_link_libraries(wardlet_app INTERFACE $<TARGET_OBJECTS:wardlet_resources>)
add_dependencies(wardlet_app wardlet_resources)

# Desktop integration: the application icon stands in for a program-file icon.
install(FILES ${WARDLET_RES}/wardlet.desktop DESTINATION share/applications)
install(FILES ${WARDLET_RES}/appicon/wardlet.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
    install(FILES ${WARDLET_RES}/appicon/wardlet-${size}.png
        DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME wardlet.png)
endforeach()

# The program's Russian texts, compiled from the .ts and stored zlib-compressed
# at :/translators/WardletLang_ru.qm. scripts/update-translations.sh keeps the
# .ts in step with the sources; the update_translations target does the same.
file(GLOB_RECURSE wardlet_tr_sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/*.h
    ${CMAKE_SOURCE_DIR}/polling/*.cpp ${CMAKE_SOURCE_DIR}/polling/*.h
    ${CMAKE_SOURCE_DIR}/update/*.cpp ${CMAKE_SOURCE_DIR}/update/*.h
    ${CMAKE_SOURCE_DIR}/net/*.cpp ${CMAKE_SOURCE_DIR}/net/*.h
    ${CMAKE_SOURCE_DIR}/forms/*.ui)
qt_add_translations(wardlet_app
    TS_FILES ${WARDLET_RES}/translators/WardletLang_ru.ts
    SOURCES ${wardlet_tr_sources}
    LUPDATE_OPTIONS -locations none -no-obsolete -source-language en -target-language ru_RU
    QM_FILES_OUTPUT_VARIABLE wardlet_qm_files)
get_filename_component(wardlet_qm_dir "${wardlet_qm_files}" DIRECTORY)
qt_add_resources(wardlet_app wardlet_translations
    PREFIX /translators BASE ${wardlet_qm_dir}
    FILES ${wardlet_qm_files}
    OPTIONS --compress-algo zlib --threshold 0)

# The class library's Russian catalog: Debian's qt_ru.qm only names qtbase_ru
# and qtmultimedia_ru, which must lie beside it. Copied from the installed Qt
# (qt6-translations-l10n) when building, never kept in the tree.
get_target_property(wardlet_qmake Qt6::qmake IMPORTED_LOCATION)
execute_process(COMMAND ${wardlet_qmake} -query QT_INSTALL_TRANSLATIONS
    OUTPUT_VARIABLE wardlet_qt_translations OUTPUT_STRIP_TRAILING_WHITESPACE)
set(wardlet_qt_qm_files)
foreach(catalog qt_ru qtbase_ru qtmultimedia_ru)
    set(src ${wardlet_qt_translations}/${catalog}.qm)
    if(NOT EXISTS ${src})
        message(FATAL_ERROR "${src} not found: install qt6-translations-l10n")
    endif()
    set(dst ${CMAKE_CURRENT_BINARY_DIR}/qt_catalogs/${catalog}.qm)
    add_custom_command(OUTPUT ${dst}
        COMMAND ${CMAKE_COMMAND} -E copy ${src} ${dst}
        DEPENDS ${src} VERBATIM)
    list(APPEND wardlet_qt_qm_files ${dst})
endforeach()
qt_add_resources(wardlet_app wardlet_qt_translations
    PREFIX /translators BASE ${CMAKE_CURRENT_BINARY_DIR}/qt_catalogs
    FILES ${wardlet_qt_qm_files}
    OPTIONS --no-compress)
