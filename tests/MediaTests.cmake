# The media player, its decoders and the music playlist.
add_library(media_test_files STATIC MediaTestFiles.cpp MediaTestFiles.h)
target_link_libraries(media_test_files PUBLIC PkgConfig::SNDFILE Qt6::Core)

verdanel_add_test(media_decoder_test SOURCES media_decoder_test.cpp LIBS verdanel_media media_test_files)
verdanel_add_test(music_playlist_test SOURCES music_playlist_test.cpp LIBS verdanel_media media_test_files)
verdanel_add_test(media_player_test SOURCES media_player_test.cpp LIBS verdanel_media media_test_files)
