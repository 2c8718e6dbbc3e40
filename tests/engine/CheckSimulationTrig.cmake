# The simulation computes its trigonometry with engine::math only (src/engine/Math.h): the C
# libraries' sinf/cosf/atan2f... differ in their last bits between glibc and emscripten, and
# one bit is enough for a seed to play differently native and in the browser.
#   SOURCE  the source tree
#   NM      nm, to read the simulation's libraries (optional)
#   LIBS    those libraries, ;-separated
# Two looks: the sources (a clear file:line for a direct call), and the libraries' undefined
# symbols (what GLM's inline functions call: glm::angleAxis, slerp, quat from Euler angles...).
# The window, the page and the card studio only draw, so they may use the C library.

set(names "sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|log10")
set(glm_names "angleAxis|slerp|eulerAngles|eulerAngle[XYZ]+|yawPitchRoll|orientedEulerAngle|angle|axis|roll|pitch|yaw|rotate[XYZ]?|rotateNormalizedAxis|perspective[A-Za-z_]*|infinitePerspective[A-Za-z_]*|frustum[A-Za-z_]*")
set(presentation "^src/app/(Window|WebPage|CardStudio)")

set(found "")
set(files "")
foreach(dir engine tween path game app)
  file(GLOB_RECURSE more RELATIVE "${SOURCE}" "${SOURCE}/src/${dir}/*.cpp" "${SOURCE}/src/${dir}/*.h")
  list(APPEND files ${more})
endforeach()
foreach(rel IN LISTS files)
  if(rel MATCHES "${presentation}")
    continue()
  endif()
  file(STRINGS "${SOURCE}/${rel}" lines)
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    string(REGEX REPLACE "//.*$" "" code "${line}")
    if(code MATCHES "(^|[^A-Za-z0-9_])(${names})f?[ \t]*\\(" OR code MATCHES "glm::(${glm_names})[ \t]*[(<]")
      string(STRIP "${line}" shown)
      string(APPEND found "  ${rel}:${n}: ${shown}\n")
    endif()
  endforeach()
endforeach()

if(NM AND LIBS)
  foreach(lib IN LISTS LIBS)
    execute_process(COMMAND "${NM}" -A -u -C "${lib}" OUTPUT_VARIABLE syms RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${NM} could not read ${lib}")
    endif()
    string(REPLACE "\n" ";" syms "${syms}")
    foreach(s IN LISTS syms)
      # "lib.a:Member.cpp.o:                 U sinf"
      if(s MATCHES "[:/](Window|WebPage|CardStudio)[A-Za-z]*\\.cpp\\.o:")
        continue()
      endif()
      if(s MATCHES " U (${names}|sincos)f?(@.*)?$")
        string(STRIP "${s}" shown)
        string(APPEND found "  ${shown}\n")
      endif()
    endforeach()
  endforeach()
endif()

if(found)
  message(FATAL_ERROR "The simulation calls the C library's trigonometry (directly or through GLM); "
    "use engine::math (Sin, Cos, Tan, Asin, Acos, Atan, Atan2, AngleAxis, Slerp, PerspectiveLH in "
    "src/engine/Math.h) so that a seed plays the same native and in the browser:\n${found}")
endif()
message(STATUS "the simulation's trigonometry is engine::math only")
