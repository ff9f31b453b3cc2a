# The page host's own Duktape engine, built from the source Debian ships with duktape-dev. The
# packaged library is configured without the execution-timeout check; this build turns it on (with
# the interrupt counter it needs), so a page that runs past its time limit can be stopped. The check
# calls tamberlo257_duk_timed_out(heap_udata), defined in src/host/js_engine.cpp.
set(TAMBERLO257_DUKTAPE_SOURCE /usr/share/duktape CACHE PATH "Folder holding duktape.c, duktape.h and duk_config.h")
set(duktape_dir ${CMAKE_BINARY_DIR}/duktape)
foreach(file duktape.c duktape.h duk_config.h)
  if(NOT EXISTS ${TAMBERLO257_DUKTAPE_SOURCE}/${file})
    message(FATAL_ERROR "${TAMBERLO257_DUKTAPE_SOURCE}/${file} is missing (install duktape-dev)")
  endif()
endforeach()
# Copied beside the configuration, so that their "duk_config.h" is the one written below.
configure_file(${TAMBERLO257_DUKTAPE_SOURCE}/duktape.h ${duktape_dir}/duktape.h COPYONLY)
file(READ ${TAMBERLO257_DUKTAPE_SOURCE}/duktape.c engine)
# The regular-expression matcher never reaches the timeout check, so its own step limit bounds how
# long one match may hold a page: 10 million steps (about 0.15 s) instead of a billion (15 s).
# Each function a page declares is made again on every run; the engine then shrinks the function's
# property table and its prototype's to their exact size, a reallocation each for objects that
# mostly live for one page: they keep the table they were built in (a few unused slots) instead.
# A page's scope record is given all its variables' slots at once instead of growing to them.
foreach(pair
    "#define DUK_RE_EXECUTE_STEPS_LIMIT 1000000000L /* 1e9 */|#define DUK_RE_EXECUTE_STEPS_LIMIT 10000000L /* 1e7 */"
    "\t\tduk_compact(thr, -1)\; /* compact the prototype */\n|"
    "\n\tduk_compact(thr, -2)\;\n|\n"
    "\tduk_uint_fast32_t i\;\n\n\tfor (i = 0\; i < (duk_uint_fast32_t) DUK_HOBJECT_GET_ENEXT(varmap)\; i++) {|\tduk_uint_fast32_t i\;\n\n\tif (DUK_HOBJECT_GET_ENEXT(varmap) > DUK_HOBJECT_GET_ESIZE(env))\n\t\tduk_hobject_resize_entrypart(thr, env, DUK_HOBJECT_GET_ENEXT(varmap))\;\n\tfor (i = 0\; i < (duk_uint_fast32_t) DUK_HOBJECT_GET_ENEXT(varmap)\; i++) {")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(LENGTH pair parts)
  set(to "")
  if(parts GREATER 1)
    list(GET pair 1 to)
  endif()
  string(FIND "${engine}" "${from}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "duktape.c has no '${from}': this Duktape cannot be built for the page host")
  endif()
  string(REPLACE "${from}" "${to}" engine "${engine}")
endforeach()
file(CONFIGURE OUTPUT ${duktape_dir}/duktape.c CONTENT "${engine}" @ONLY)

# A new object's property table grows by (size + MINGROW_ADD) / 8 entries. Every page run makes
# objects of a few properties by the dozen (each function a page declares, its prototype, the
# page's scope), which grew 2 entries at a time, one reallocation each; a first step of 7 entries
# (still below the size that adds a hash part) makes most of them once. Large objects grow as before.
file(READ ${TAMBERLO257_DUKTAPE_SOURCE}/duk_config.h config)
foreach(pair
    "#define DUK_USE_HOBJECT_ENTRY_MINGROW_ADD 16|#define DUK_USE_HOBJECT_ENTRY_MINGROW_ADD 56"
    "#undef DUK_USE_EXEC_TIMEOUT_CHECK|#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) tamberlo257_duk_timed_out(udata)"
    "#undef DUK_USE_INTERRUPT_COUNTER|#define DUK_USE_INTERRUPT_COUNTER"
    "#endif  /* DUK_CONFIG_H_INCLUDED */|#if defined(__cplusplus)\nextern \"C\"\n#endif\nint tamberlo257_duk_timed_out(void *udata)\;\n#endif  /* DUK_CONFIG_H_INCLUDED */")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  string(FIND "${config}" "${from}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "duk_config.h has no '${from}': this Duktape cannot be configured for page time limits")
  endif()
  string(REPLACE "${from}" "${to}" config "${config}")
endforeach()
file(CONFIGURE OUTPUT ${duktape_dir}/duk_config.h CONTENT "${config}" @ONLY)

add_library(tamberlo257_duktape STATIC ${duktape_dir}/duktape.c)
set_target_properties(tamberlo257_duktape PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(tamberlo257_duktape PUBLIC ${duktape_dir})
# Third-party code: built as it comes, without our warnings, and without the undefined-behaviour
# checks of the sanitizer build, which report the engine's own deliberate tricks (the packaged
# library was never built with them either); AddressSanitizer still sees its memory.
target_compile_options(tamberlo257_duktape PRIVATE -w $<$<BOOL:${TAMBERLO257_SANITIZE}>:-fno-sanitize=undefined>)
# The interpreter's loop and its property tables run through every page: the optimised builds
# compile it at -O3 (measured by bench/page_profile.sh: about 6 % fewer instructions in the engine).
target_compile_options(tamberlo257_duktape PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O3>)
target_link_libraries(tamberlo257_duktape PUBLIC m)
