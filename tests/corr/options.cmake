# The tests make chosen allocations fail, and read the sizes a call asks
# for, through the wrapped malloc of the test support.
nuxs_wrap_malloc(test_corr)
# Idle OpenMP workers of the parallel convolution sleep instead of spinning:
# the tests run beside each other on shared cores.
list(APPEND NUXS_TEST_PROPERTIES ENVIRONMENT OMP_WAIT_POLICY=passive)
