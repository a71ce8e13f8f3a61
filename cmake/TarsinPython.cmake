# Finds what the Python module needs and adds python/ when it is to be built.
# AUTO builds it for a host build without sanitizers when Debian's
# python3-dev and pybind11-dev are there; the interpreter is the system's
# (/usr/bin/python3 where it exists), whose packages the tests use.
set(_tarsin_python ${TARSIN_BUILD_PYTHON})
if(_tarsin_python STREQUAL "AUTO")
    if(CMAKE_CROSSCOMPILING OR TARSIN_SANITIZERS)
        set(_tarsin_python OFF)
    endif()
endif()
if(NOT _tarsin_python STREQUAL "OFF")
    if(NOT DEFINED Python_EXECUTABLE AND EXISTS /usr/bin/python3)
        set(Python_EXECUTABLE /usr/bin/python3)
    endif()
    set(PYBIND11_FINDPYTHON ON)
    if(_tarsin_python STREQUAL "AUTO")
        find_package(Python 3.9 COMPONENTS Interpreter Development.Module QUIET)
        if(Python_FOUND)
            find_package(pybind11 CONFIG QUIET)
        endif()
        if(Python_FOUND AND pybind11_FOUND)
            set(_tarsin_python ON)
        else()
            message(STATUS "Python module: off (python3-dev and pybind11-dev not found)")
            set(_tarsin_python OFF)
        endif()
    else()
        find_package(Python 3.9 REQUIRED COMPONENTS Interpreter Development.Module)
        find_package(pybind11 CONFIG REQUIRED)
    endif()
endif()

if(_tarsin_python)
    # Debian's interpreter reads packages from lib/python3/dist-packages of
    # its prefix; others from lib/pythonX.Y/site-packages.
    if(NOT DEFINED TARSIN_PYTHON_INSTALL_DIR)
        execute_process(
            COMMAND ${Python_EXECUTABLE} -c
                "import sys; print('lib/python3/dist-packages' if any(p.endswith('/python3/dist-packages') for p in sys.path) else 'lib/python%d.%d/site-packages' % sys.version_info[:2])"
            OUTPUT_VARIABLE _tarsin_pydir OUTPUT_STRIP_TRAILING_WHITESPACE)
        set(TARSIN_PYTHON_INSTALL_DIR ${_tarsin_pydir} CACHE STRING
            "Folder under the prefix for the Python package")
    endif()
    file(RELATIVE_PATH TARSIN_PYTHON_TO_LIBDIR
        /${TARSIN_PYTHON_INSTALL_DIR}/tarsin /${CMAKE_INSTALL_LIBDIR})
    message(STATUS "Python module: on (${Python_EXECUTABLE}, installs to ${TARSIN_PYTHON_INSTALL_DIR})")
    add_subdirectory(python)
endif()
