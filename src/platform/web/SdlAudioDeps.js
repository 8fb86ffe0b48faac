// SDL's sound on Web Audio calls two library functions of emscripten's that
// nothing else asks for; WebApp calls this one so that both come along.
mergeInto(LibraryManager.library, {
	quillrow_keep_sdl_audio_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
	quillrow_keep_sdl_audio_deps: function() {},
});
