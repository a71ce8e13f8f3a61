# The generated public header tarsin/version.h, beside tarsin_export.h in the
# build tree's include directory and installed with the other headers.
foreach(part MAJOR MINOR PATCH)
    if(PROJECT_VERSION_${part} GREATER 255)
        message(FATAL_ERROR "tarsin/version.h keeps each part of the version in one byte")
    endif()
endforeach()
math(EXPR TARSIN_VERSION_HEX
    "(${PROJECT_VERSION_MAJOR} << 16) | (${PROJECT_VERSION_MINOR} << 8) | ${PROJECT_VERSION_PATCH}"
    OUTPUT_FORMAT HEXADECIMAL)
string(REGEX REPLACE "^0x" "" TARSIN_VERSION_HEX "${TARSIN_VERSION_HEX}")
string(LENGTH "${TARSIN_VERSION_HEX}" length)
while(length LESS 6)
    string(PREPEND TARSIN_VERSION_HEX "0")
    math(EXPR length "${length} + 1")
endwhile()
set(TARSIN_VERSION_HEADER ${PROJECT_BINARY_DIR}/src/include/tarsin/version.h)
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${TARSIN_VERSION_HEADER} @ONLY)
