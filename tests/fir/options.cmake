# The construction tests make chosen allocations fail through a wrapped malloc
# (tests/fir/alloc_fail.cpp).
target_link_options(test_fir PRIVATE -Wl,--wrap=malloc)
# Idle OpenMP workers sleep instead of spinning: the tests run beside each
# other on shared cores, where spinning teams starve the ones at work.
list(APPEND NUXS_TEST_PROPERTIES ENVIRONMENT OMP_WAIT_POLICY=passive)
