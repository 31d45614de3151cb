# Helpers shared by the library, test, benchmark and fuzz folders.

# vk_library(<target> [DEPS <targets>...])
# A static library from every .cpp file of the calling folder. Headers are
# included as "<folder below libs>/<file>.h", so the include root is libs/.
function(vk_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_compile_options(${target} PRIVATE ${VK_FUZZ_COMPILE_OPTIONS})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/libs)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    # A folder whose sources are still to come: headers only.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/libs)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# vk_test(<target> DEPS <targets>...)
# One GoogleTest executable from every *_test.cpp of the calling folder.
# Every .cpp file in the folder's tools/ subfolder becomes a helper program
# of its own (named after the file) that tests run as a child process; the
# tests find them through the macro VK_TEST_TOOL_DIR.
function(vk_test target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_support.cpp)
  set(tool_dir ${CMAKE_BINARY_DIR}/test_tools)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources} ${support})
  target_compile_options(${target} PRIVATE ${VOKRANI_TEST_COMPILE_OPTIONS})
  # GoogleTest and the standard headers, parsed once per test program
  # instead of once per test file.
  target_precompile_headers(${target} PRIVATE
    <gtest/gtest.h> <algorithm> <functional> <map> <memory> <set> <sstream> <string> <vector>)
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    VK_TEST_TOOL_DIR="${tool_dir}"
    VK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    VK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  file(GLOB tools CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/*.cpp)
  foreach(tool ${tools})
    get_filename_component(name ${tool} NAME_WE)
    add_executable(${name} ${tool})
    target_compile_options(${name} PRIVATE ${VOKRANI_TEST_COMPILE_OPTIONS})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} Threads::Threads)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${tool_dir})
    add_dependencies(${target} ${name})
  endforeach()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# vk_bench(<name> DEPS <targets>...): one Google Benchmark program.
function(vk_bench name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE ${VOKRANI_TEST_COMPILE_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark Threads::Threads)
  target_compile_definitions(${name} PRIVATE
    VK_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
endfunction()

# vk_fuzz(<name> <source> DEPS <targets>...): one libFuzzer target.
function(vk_fuzz name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE ${VK_FUZZ_COMPILE_OPTIONS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# vk_generate(<target> <generator> OUTPUT <files>... [DEPENDS <files>...]
#             ARGS <arguments>... COMMENT <text>)
# Runs a generator program of tools/ at build time as `<generator>
# <arguments>...` and compiles what it writes into the target. The command
# reruns when the generator or a file named under DEPENDS changes; the
# folders of the outputs are made first.
function(vk_generate target generator)
  cmake_parse_arguments(ARG "" "COMMENT" "OUTPUT;DEPENDS;ARGS" ${ARGN})
  set(output_dirs)
  foreach(output ${ARG_OUTPUT})
    get_filename_component(dir ${output} DIRECTORY)
    list(APPEND output_dirs ${dir})
  endforeach()
  list(REMOVE_DUPLICATES output_dirs)
  add_custom_command(
    OUTPUT ${ARG_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dirs}
    COMMAND ${generator} ${ARG_ARGS}
    DEPENDS ${generator} ${ARG_DEPENDS}
    COMMENT "${ARG_COMMENT}")
  target_sources(${target} PRIVATE ${ARG_OUTPUT})
endfunction()
