# Compiled-in configuration: the web origin and the application identifier.
set(ZELQA_WEB_ORIGIN "https://zelqa.app" CACHE STRING
    "Web origin of the platform (https; http only for a loopback host)")
set(ZELQA_APP_ID "app.zelqa.desktop" CACHE STRING "Reverse-domain application identifier")

# https for any host; plain http only for a server on this machine.
set(_host_port "([A-Za-z0-9.-]+)(:[0-9]+)?/*")
if(NOT ZELQA_WEB_ORIGIN MATCHES "^https://${_host_port}$"
   AND NOT ZELQA_WEB_ORIGIN MATCHES "^http://(127\\.0\\.0\\.1|localhost)(:[0-9]+)?/*$")
    message(FATAL_ERROR
        "ZELQA_WEB_ORIGIN must be an https origin (http only for 127.0.0.1 or localhost), "
        "got '${ZELQA_WEB_ORIGIN}'")
endif()
if(NOT ZELQA_APP_ID MATCHES "^[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)+$")
    message(FATAL_ERROR "ZELQA_APP_ID must be a reverse-domain name, got '${ZELQA_APP_ID}'")
endif()

option(ZELQA_WERROR "Fail the build on any compiler warning (CI's build)" OFF)

function(zelqa_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
        # g++ 12 flags every coroutine frame that holds a file-local type.
        -Wno-subobject-linkage
        # Optimised builds see what the unoptimised test build cannot: a value read after its
        # storage ended (a string builder over temporaries) is a build failure everywhere.
        -Werror=uninitialized)
    if(ZELQA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
