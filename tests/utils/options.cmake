# The median tests make the work block's allocation fail and read the sizes
# asked for, through the wrapped malloc (support/alloc_fail.h).
nuxs_wrap_malloc(test_utils)
