# The target Uno: the libraries through which LibreOffice is driven, and the headers generated from its type descriptions.

find_path(LIBREOFFICE_HOME sdk/bin/cppumaker PATHS /usr/lib/libreoffice /usr/lib64/libreoffice REQUIRED
    DOC "The folder of LibreOffice with its SDK")
set(uno_programs "${LIBREOFFICE_HOME}/program")
set(uno_headers "${PROJECT_BINARY_DIR}/Uno")

if("${uno_programs}/types/offapi.rdb" IS_NEWER_THAN "${uno_headers}/Generated")
    execute_process(COMMAND "${LIBREOFFICE_HOME}/sdk/bin/cppumaker" -Gc -O "${uno_headers}"
        "${uno_programs}/types.rdb" "${uno_programs}/types/offapi.rdb" COMMAND_ERROR_IS_FATAL ANY)
    file(TOUCH "${uno_headers}/Generated")
endif()

add_library(Uno INTERFACE)
target_include_directories(Uno SYSTEM INTERFACE "${uno_headers}" "${LIBREOFFICE_HOME}/sdk/include")
target_compile_definitions(Uno INTERFACE LINUX UNX CPPU_ENV=gcc3 SPREVIK_UNO_FOLDER="${uno_programs}")
foreach(library uno_cppuhelpergcc3 uno_cppu uno_sal)
    # By their real paths: they find their own dependencies only from the folder in which they really lie.
    target_link_libraries(Uno INTERFACE "${uno_programs}/lib${library}.so.3")
endforeach()
if(SPREVIK_SANITIZERS)
    # The proxies of remote objects have virtual tables that are made at run time, without type information.
    target_compile_options(Uno INTERFACE -fno-sanitize=vptr)
endif()
