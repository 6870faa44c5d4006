# Writes the linker's dynamic list of every symbol the modules name (what they take from the
# program that loads them, and what both define), so the program exports those and nothing else.
#   cmake -DNM=<nm> "-DMODULES=<module.so>;<module.so>" -DOUTPUT=<list> -P ModuleImports.cmake
set(body "{\n")
foreach(module IN LISTS MODULES)
    execute_process(COMMAND "${NM}" -D --format=posix "${module}"
        OUTPUT_VARIABLE table COMMAND_ERROR_IS_FATAL ANY)
    # One replacement over the whole table: a module of the screens names some 150,000 symbols,
    # too many for a loop over a list. A name named twice does the linker no harm.
    string(REGEX REPLACE "([^ @\n]+)[^\n]*\n" "    \"\\1\";\n" names "${table}")
    string(APPEND body "${names}")
endforeach()
string(APPEND body "};\n")
file(WRITE "${OUTPUT}.new" "${body}")
# Rewritten only when it changes, so the program is not linked again for nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
