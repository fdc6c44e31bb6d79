# The construction tests make chosen allocations fail through a wrapped malloc
# (tests/fir/alloc_fail.cpp).
target_link_options(test_fir PRIVATE -Wl,--wrap=malloc)
