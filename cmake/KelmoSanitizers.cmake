if(KELMO_SANITIZE OR KELMO_BUILD_FUZZ)
  set(_kelmo_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${_kelmo_san})
  add_link_options(${_kelmo_san})
endif()
if(KELMO_BUILD_FUZZ)
  # Coverage for libFuzzer in every library; only the fuzz targets link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
