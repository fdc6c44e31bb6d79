# The IIR tests make chosen allocations fail through a wrapped malloc
# (tests/iir/alloc_fail.cpp).
target_link_options(test_iir PRIVATE -Wl,--wrap=malloc)
