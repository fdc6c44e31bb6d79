# The tests make chosen allocations fail, and read the sizes a call asks
# for, through a wrapped malloc (tests/corr/alloc_hook.cpp).
target_link_options(test_corr PRIVATE -Wl,--wrap=malloc)
