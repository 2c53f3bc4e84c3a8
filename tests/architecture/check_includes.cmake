# The areas stand in one order, each only on those before it:
#
#   engine <- persistence <- game <- shell <- playfield <- economy <- content <- app <- tools
#
# A file of an area may include its own area's headers and those of the areas before it; an include
# of a later area (up) fails the check, naming the file and the line. tests/ and bench/ may include
# anything. Run as: cmake -DROOT=<source tree> -P check_includes.cmake
set(order engine persistence game shell playfield economy content app tools)
if(NOT ROOT)
  message(FATAL_ERROR "give -DROOT=<source tree>")
endif()
set(faults "")
set(rank 0)
set(checked 0)
foreach(area IN LISTS order)
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${area}/*.h" "${ROOT}/${area}/*.cpp")
  foreach(source IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    # One list entry per line: the characters that CMake's lists treat specially go first.
    file(READ "${ROOT}/${source}" text)
    string(REGEX REPLACE "[][;\\]" "_" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]+\"([a-z_-]+)/([^\"]*)\"")
        set(target "${CMAKE_MATCH_1}")
        list(FIND order "${target}" target_rank)
        if(target_rank GREATER rank)
          string(APPEND faults "${source}:${number}: includes ${target}/${CMAKE_MATCH_2}, which stands above ${area}\n")
        endif()
      endif()
    endforeach()
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no source files under ${ROOT}")
endif()
if(faults)
  string(REPLACE ";" " <- " chain "${order}")
  message(FATAL_ERROR "Includes that reach up (the order is ${chain}):\n${faults}")
endif()
message(STATUS "the includes of ${checked} files keep to the order")
