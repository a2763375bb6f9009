# One place for compiler strictness, linked by every target of ours.
add_library(wardlet_common INTERFACE)
target_compile_options(wardlet_common INTERFACE -Wall -Wextra)
target_compile_definitions(wardlet_common INTERFACE
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_KEYWORDS
    QT_DISABLE_DEPRECATED_UP_TO=0x050F00)
