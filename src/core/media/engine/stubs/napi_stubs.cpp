// The media library is built as a Node module, so it imports the Node API, which only its Node
// entry point uses. This library answers those imports with functions that fail, so the media
// library loads in a process without Node; nothing on our path calls them.

// Every one reports a generic failure; the callers' arguments are ignored.
#define ZELQA_NAPI_STUB(name)                                                                      \
    extern "C" __attribute__((visibility("default"))) int name()                                   \
    {                                                                                              \
        return 9;                                                                                  \
    }

ZELQA_NAPI_STUB(napi_add_env_cleanup_hook)
ZELQA_NAPI_STUB(napi_call_function)
ZELQA_NAPI_STUB(napi_call_threadsafe_function)
ZELQA_NAPI_STUB(napi_coerce_to_string)
ZELQA_NAPI_STUB(napi_create_arraybuffer)
ZELQA_NAPI_STUB(napi_create_bigint_words)
ZELQA_NAPI_STUB(napi_create_error)
ZELQA_NAPI_STUB(napi_create_external_arraybuffer)
ZELQA_NAPI_STUB(napi_create_function)
ZELQA_NAPI_STUB(napi_create_object)
ZELQA_NAPI_STUB(napi_create_promise)
ZELQA_NAPI_STUB(napi_create_reference)
ZELQA_NAPI_STUB(napi_create_string_utf8)
ZELQA_NAPI_STUB(napi_create_threadsafe_function)
ZELQA_NAPI_STUB(napi_create_typedarray)
ZELQA_NAPI_STUB(napi_define_class)
ZELQA_NAPI_STUB(napi_delete_reference)
ZELQA_NAPI_STUB(napi_fatal_exception)
ZELQA_NAPI_STUB(napi_get_and_clear_last_exception)
ZELQA_NAPI_STUB(napi_get_cb_info)
ZELQA_NAPI_STUB(napi_get_global)
ZELQA_NAPI_STUB(napi_get_named_property)
ZELQA_NAPI_STUB(napi_get_prototype)
ZELQA_NAPI_STUB(napi_get_reference_value)
ZELQA_NAPI_STUB(napi_get_typedarray_info)
ZELQA_NAPI_STUB(napi_get_undefined)
ZELQA_NAPI_STUB(napi_get_value_bigint_words)
ZELQA_NAPI_STUB(napi_get_value_bool)
ZELQA_NAPI_STUB(napi_get_value_string_utf8)
ZELQA_NAPI_STUB(napi_get_value_uint32)
ZELQA_NAPI_STUB(napi_is_error)
ZELQA_NAPI_STUB(napi_is_exception_pending)
ZELQA_NAPI_STUB(napi_reference_unref)
ZELQA_NAPI_STUB(napi_reject_deferred)
ZELQA_NAPI_STUB(napi_release_threadsafe_function)
ZELQA_NAPI_STUB(napi_remove_env_cleanup_hook)
ZELQA_NAPI_STUB(napi_resolve_deferred)
ZELQA_NAPI_STUB(napi_set_named_property)
ZELQA_NAPI_STUB(napi_strict_equals)
ZELQA_NAPI_STUB(napi_throw)
ZELQA_NAPI_STUB(napi_throw_error)
ZELQA_NAPI_STUB(napi_typeof)
ZELQA_NAPI_STUB(napi_unref_threadsafe_function)
ZELQA_NAPI_STUB(napi_unwrap)
ZELQA_NAPI_STUB(napi_wrap)
