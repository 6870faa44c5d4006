# Writes the linker's dynamic list of every symbol a module names (what it takes from the program
# that loads it, and what both define), so the program exports those and nothing else.
#   cmake -DNM=<nm> -DMODULE=<module.so> -DOUTPUT=<list> -P ModuleImports.cmake
execute_process(COMMAND "${NM}" -D --format=posix "${MODULE}"
    OUTPUT_VARIABLE table COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${table}")
set(names)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^([^ @]+).*" "\\1" name "${line}")
    list(APPEND names "${name}")
endforeach()
list(REMOVE_DUPLICATES names)
set(body "{\n")
foreach(name IN LISTS names)
    string(APPEND body "    \"${name}\";\n")
endforeach()
string(APPEND body "};\n")
file(WRITE "${OUTPUT}.new" "${body}")
# Rewritten only when it changes, so the program is not linked again for nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
