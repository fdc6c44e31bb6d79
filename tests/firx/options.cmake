# The construction tests make chosen allocations fail through a wrapped malloc.
nuxs_wrap_malloc(test_firx)
