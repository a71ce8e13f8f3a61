# Applies TARSIN_SANITIZERS (for example "address,undefined") to every target
# defined after this point. Undefined behaviour halts at the first report so
# that CTest sees a failing test rather than a log line.
if(TARSIN_SANITIZERS)
    add_compile_options(-fsanitize=${TARSIN_SANITIZERS} -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${TARSIN_SANITIZERS})
    if(TARSIN_SANITIZERS MATCHES "undefined")
        add_compile_options(-fno-sanitize-recover=undefined)
    endif()
endif()

# libFuzzer steers by the coverage of the code it runs, most of which is the
# library's: with the fuzz targets, every target is built with libFuzzer's
# coverage instrumentation (the fuzz targets add its main).
if(TARSIN_BUILD_FUZZERS AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
