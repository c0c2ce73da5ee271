# Shared build settings for the game's libraries, tests and tools.

set(GAME_ALL_LIBS "" CACHE INTERNAL "")

function(game_compile_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(POMURA_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(POMURA_FUZZ)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link
      -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/coverage-ignore.txt)
  endif()
endfunction()

# The game's strings are Shift-JIS like its data files: sources are UTF-8 and
# the compiler writes their literals as code page 932.
function(game_shift_jis target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fexec-charset=CP932)
  endif()
endfunction()

# game_library(NAME [DEPS lib...]): a static library of every .cpp in the
# calling folder (subfolders included).
function(game_library name)
  cmake_parse_arguments(GL "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${GL_DEPS})
  else()
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    game_compile_options(${name})
    game_shift_jis(${name})
    target_link_libraries(${name} PUBLIC ${GL_DEPS})
    if(POMURA_SANITIZE)
      target_link_options(${name} INTERFACE -fsanitize=address,undefined)
    endif()
  endif()
  set(GAME_ALL_LIBS ${GAME_ALL_LIBS} ${name} CACHE INTERNAL "")
endfunction()

# game_test(NAME LIBS lib...): one GoogleTest program of every *_test.cpp in
# the calling folder.
function(game_test name)
  cmake_parse_arguments(GT "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  game_compile_options(${name})
  game_shift_jis(${name})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 at -O2 reports impossible sizes inside std::string concatenation
    # (a known false positive), which the tests use a lot.
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-restrict)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${GT_LIBS} test_support GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    FIXTURE_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    GAMEDATA_DIR="${PROJECT_SOURCE_DIR}/gamedata")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
