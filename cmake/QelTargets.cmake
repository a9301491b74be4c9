# Small helpers shared by the folders' CMakeLists.

# qel_static_library(name DIRS dir... [LIBS lib...] [INCLUDES dir...])
# A static library made of every .cpp/.c file in the given folders.
function(qel_static_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS;INCLUDES" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A stage that has no code yet still links, as an empty interface.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    target_include_directories(${name} INTERFACE ${ARG_INCLUDES})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDES})
  qel_qt_automoc(${name} ${ARG_LIBS})
endfunction()

# Runs moc for targets that link Qt (and only for them).
function(qel_qt_automoc target)
  foreach(lib ${ARGN})
    if(lib MATCHES "^Qt6::")
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      return()
    endif()
  endforeach()
endfunction()

# qel_gtest(name [LIBS lib...] [ENV var=value...])
# A GoogleTest program made of every .cpp file in the calling folder; its
# tests are registered one by one with CTest.
function(qel_gtest name)
  cmake_parse_arguments(ARG "" "" "LIBS;ENV" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  qel_qt_automoc(${name} ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE QEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             QEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set(env
      "QT_QPA_PLATFORM=offscreen"
      "XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/test-runtime"
      "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-config"
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
      ${ARG_ENV})
  # The tests run under "cmake -E env": a list handed to gtest_discover_tests
  # as PROPERTIES ENVIRONMENT keeps only its first variable.
  set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env ${env})
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 600)
endfunction()

# qel_benchmark(name [LIBS lib...])
# A Google Benchmark program made of every .cpp file in the calling folder,
# written to build/bench/. bench/run.sh runs them all.
function(qel_benchmark name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE QEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             QEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
endfunction()
