# The tests make chosen allocations fail, and read the sizes a call asks
# for, through a wrapped malloc (tests/corr/alloc_hook.cpp).
target_link_options(test_corr PRIVATE -Wl,--wrap=malloc)
# Idle OpenMP workers of the parallel convolution sleep instead of spinning:
# the tests run beside each other on shared cores.
list(APPEND NUXS_TEST_PROPERTIES ENVIRONMENT OMP_WAIT_POLICY=passive)
