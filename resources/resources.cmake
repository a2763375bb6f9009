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
