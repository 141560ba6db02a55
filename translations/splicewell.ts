<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>AboutWindow</name>
    <message>
        <location filename="../src/shell/about_window.cpp" line="+21"/>
        <location line="+18"/>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-6"/>
        <source>Joins audio and video files into one.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>View program information...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AddFiles</name>
    <message>
        <location filename="../src/medialist/add_files.cpp" line="+34"/>
        <source>Adding File...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/medialist/file_adding.cpp" line="+19"/>
        <source>Adding Files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/medialist/add_files.cpp" line="+22"/>
        <source>WMA Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MP3 Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>WAV Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>FLAC Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ogg Vorbis Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Opus Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AAC and ALAC Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AIFF Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Matroska Audio Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>WMV Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MPEG Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MP4 Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Matroska and WebM Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>QuickTime Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>AVI Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>MPEG Transport Stream Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>3GP Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>ASF Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+26"/>
        <source>All Files (*.*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+24"/>
        <source>All Supported Files (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+38"/>
        <source>Add File(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+37"/>
        <source>Browse for a directory...
Supported Filetypes: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Application</name>
    <message>
        <location filename="../src/shell/application.cpp" line="+59"/>
        <source>Your settings could not be saved to:
%1

%2

The file keeps the settings it had.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AsfFileFacts</name>
    <message>
        <location filename="../src/encoder/media/asf_file_facts.cpp" line="+98"/>
        <source>its header is damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>its header has no file properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+19"/>
        <source>its data does not follow its header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>its header gives packet sizes of %1 and %2 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>its header gives packets of %1 bytes, its data packets of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>it ends after %1 of its %2 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>its first data packet cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AsfTags</name>
    <message>
        <location filename="../src/encoder/output/asf_tags.cpp" line="+47"/>
        <source>The chapters cannot be made</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AtomicFile</name>
    <message>
        <location filename="../src/platform/atomic_file.cpp" line="+149"/>
        <source>the file is not in place after it was written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a file of that name appeared meanwhile</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AudioResampler</name>
    <message>
        <location filename="../src/encoder/media/audio_resampler.cpp" line="+63"/>
        <location line="+4"/>
        <source>The audio converter cannot be set up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+32"/>
        <location line="+3"/>
        <source>Converting audio failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChangeListType</name>
    <message>
        <location filename="../src/editing/change_list_type.cpp" line="+17"/>
        <source>Warning: this action will clear your list, and then change the type of list.

Would you like to save your list first?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChooseOutputSettings</name>
    <message>
        <location filename="../src/join/gui/choose_output_settings.cpp" line="+59"/>
        <location line="+2"/>
        <source>Choose Output Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Choose an output profile and location...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Choose existing output profile:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Choose your own output profile:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Use the &apos;...&apos; button to choose a profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+250"/>
        <source>Choose Output Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-248"/>
        <source>Custom output profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Create a new output profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Start the Splicewell Profile Editor to create your own output profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Keep the original streams (no re-encoding)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Checking the files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Even out loudness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Loudness target</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Match the items to each other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+179"/>
        <source>%1 LUFS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-176"/>
        <source>Choose Output Location:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Use the &apos;...&apos; button to choose an output file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Choose Output Location</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Join Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+86"/>
        <source>Only a WMA or WMV list can be joined without re-encoding.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Copies the files&apos; own audio and video into the output: no quality is lost, and it is fast.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+46"/>
        <source>Not available when the original streams are kept: changing the loudness needs re-encoding.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Brings every item to the same loudness (EBU R128) with one constant gain for each; an item whose peak would pass -1 dBTP gets as much gain as its peak allows.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+64"/>
        <source>Windows Media Encoder Profiles|*.prx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Unable to locate &quot;Splicewell Profile Editor&quot;.
Please, re-install Splicewell, or locate the following file yourself: &quot;splicewell-profile-editor&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+46"/>
        <source>The profile &quot;%1&quot; writes a .%2 file, which is not a .%3 file.
Please, name the output file .%2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+55"/>
        <source>Create Output File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>WMA File|*.wma</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>WMV File|*.wmv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-70"/>
        <source>A %1 list is joined into a .%2 file, which is not a .%3 file.
Please, name the output file .%2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%3 files joined without re-encoding make a .%1 file, which is not a .%2 file.
Please, name the output file .%1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+46"/>
        <location line="+60"/>
        <source>The output file cannot be one of the files in your list:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-57"/>
        <location line="+61"/>
        <source>Would you like to overwrite the existing file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-61"/>
        <location line="+62"/>
        <source>File Already Exists!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-44"/>
        <source>%1 File|*.%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+64"/>
        <source>You do not have enough free diskspace on drive </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>.
Would you like to continue?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Please, specify a custom profile.

If you do not wish to specify a custom profile,
uncheck the option: &quot;Choose your own output profile&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Please, specify an output location.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../src/joincli/command_line.cpp" line="+27"/>
        <source>the list type (else the files&apos; own)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>a built-in profile (--list-profiles names them)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>a profile file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>keep the files&apos; own streams, without re-encoding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the file to write</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>replace OUTPUT when it exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the output&apos;s title tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the output&apos;s artist tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the output&apos;s album tag</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>keep OUTPUT&apos;s extension even when it names another kind of file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>encoders side by side (auto: one for each core)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>join damaged files as far as they can be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>even out the files&apos; loudness (EBU R128): TARGET is a level in LUFS from -40 to -5 (-14, -16, -18, -23, ...), match brings them to the median of their own; no file&apos;s true peak is raised past -1 dBTP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>name the built-in profiles (of --type&apos;s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>show the list as the window would, its status, and whether --copy can join it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>show this text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>show the version</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ContainerExtent</name>
    <message>
        <location filename="../src/encoder/media/container_extent.cpp" line="+59"/>
        <source>it ends %1 bytes before its Matroska segment does</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+27"/>
        <source>it ends %1 bytes before its &apos;%2&apos; box does</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EncoderCapabilities</name>
    <message>
        <location filename="../src/encoder/profiles/encoder_capabilities.cpp" line="+76"/>
        <source>The audio codec &quot;%1&quot; cannot be written by this program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The sample rate %1 Hz cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 audio channels cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The audio bit rate %1 bps is outside %2 to %3 bps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The video codec &quot;%1&quot; cannot be written by this program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The video bit rate %1 bps is outside %2 to %3 bps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The video size %1x%2 cannot be written (even sizes from %3 to %4).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>The frame rate %1/%2 is not valid.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The frame rate %1 fps is outside %2 to %3 fps.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EncoderRun</name>
    <message>
        <location filename="../src/encoder/reencode/encoder_run.cpp" line="+232"/>
        <source>&apos;%1&apos; reached %2 LUFS instead of %3 LUFS: its peak allows no more</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EncoderSetup</name>
    <message>
        <location filename="../src/encoder/reencode/encoder_setup.cpp" line="+26"/>
        <source>The encoder &quot;%1&quot; is not available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The audio encoder cannot be set up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>The audio encoder (%1, %2 Hz, %3 channels, %4 bps) cannot be set up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The video encoder cannot be set up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+24"/>
        <source>The video encoder (%1, %2x%3, %4 bps) cannot be set up</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FilePropertiesWindow</name>
    <message>
        <location filename="../src/medialist/gui/file_properties_window.cpp" line="+32"/>
        <location line="+16"/>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-8"/>
        <source>%1 Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Location:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1 (%2 bytes)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Created:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Modified:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Accessed:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>No media information is available for this file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FlacAudioDigest</name>
    <message>
        <location filename="../src/encoder/lossless/flac_frames.cpp" line="+168"/>
        <source>The lossless join cannot be set up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>The FLAC decoder is missing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The FLAC decoder cannot be set up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <location line="+12"/>
        <source>A FLAC frame does not decode</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HdrToneMapper</name>
    <message>
        <location filename="../src/encoder/media/hdr_tone_mapper.cpp" line="+31"/>
        <source>An HDR picture cannot be converted</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ItemClipboard</name>
    <message>
        <location filename="../src/editing/item_clipboard.cpp" line="+74"/>
        <source>Invalid Clipboard Entry.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ItemLoss</name>
    <message>
        <location filename="../src/encoder/media/item_loss.cpp" line="+41"/>
        <source>nothing of its %1 s can be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>only %1 s of its %2 s can be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&apos;%1&apos; is damaged%2: %3; it was joined as far as it goes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>&apos;%1&apos; is damaged: %2 s of its %3 s could not be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&apos;%1&apos; says it lasts %2 s, but its streams end at %3 s; it was joined as long as its streams</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>1 damaged packet in &apos;%1&apos; was skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 damaged packets in &apos;%2&apos; were skipped</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ItemOperations</name>
    <message>
        <location filename="../src/editing/item_operations.cpp" line="+44"/>
        <source>Operation Complete!
Items Removed: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JoinFiles</name>
    <message>
        <location filename="../src/join/gui/join_files.cpp" line="+16"/>
        <source>Adding Files. Please be patient!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Please, Add at least 2 files to your list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Unable to join one or more files!
Please, check your list for incompatible files.

Tip: click the &apos;Red&apos; icon in the bottom right corner for more information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Unable to join item %1, &quot;%2&quot;: its file name is not valid UTF-8 text, so the file cannot be opened by this name.

Please, rename the file and add it to the list again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JoinJob</name>
    <message>
        <location filename="../src/encoder/join_job.cpp" line="+117"/>
        <source>The join was prepared or started before.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The join was started before.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JoinProducer</name>
    <message>
        <location filename="../src/encoder/reencode/join_producer.cpp" line="+70"/>
        <source>The encoder takes samples whose level cannot be changed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/encoder/media/picture_rotation.cpp" line="+21"/>
        <location filename="../src/encoder/reencode/join_producer.cpp" line="+123"/>
        <source>The join ran out of memory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/encoder/reencode/join_producer.cpp" line="+58"/>
        <source>The file &quot;%1&quot; is damaged%2: %3.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JoinRequest</name>
    <message>
        <location filename="../src/encoder/join_request.cpp" line="+28"/>
        <source>The output profile &quot;%1&quot; does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>The profile &quot;%1&quot; has no video; a WMV list is joined with a video profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The profile &quot;%1&quot; is a video profile; a WMA list is joined with an audio profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The profile &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+27"/>
        <source>There is nothing to join.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Item %1 of the list names no file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+20"/>
        <source>No output file is set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>The output file &quot;%1&quot;: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The output file &quot;%1&quot; exists already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-8"/>
        <source>The output file &quot;%1&quot; is one of the files to join.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>The loudness cannot be evened out when the files&apos; own streams are kept: that needs re-encoding.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JoinRun</name>
    <message>
        <location filename="../src/encoder/join_run.cpp" line="+21"/>
        <source>The join failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+113"/>
        <source>The partial file &quot;%1&quot; could not be removed; it holds nothing, delete it by hand.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>JoinWizard</name>
    <message>
        <location filename="../src/join/gui/join_wizard.cpp" line="+48"/>
        <location line="+2"/>
        <location line="+279"/>
        <source>Join Wizard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-279"/>
        <location line="+198"/>
        <source>Your files are being joined...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-193"/>
        <source>Elapsed time:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Total written size:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+9"/>
        <source>&amp;Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Launch File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Open Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+145"/>
        <source>Checking files... %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Join Wizard (%1%)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+50"/>
        <source>... and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>You may now close this wizard...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Time taken:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>[Cancelled]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>[Failed]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Join Wizard (Cancelling...)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>An error occurred!
Please, verify that the files in your list are valid, and that the selected output profile is valid.

Error Details:
(</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListChange</name>
    <message>
        <location filename="../src/editing/item_clipboard.cpp" line="-9"/>
        <source>Cut Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Paste Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/editing/item_moves.cpp" line="+21"/>
        <source>Move Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/editing/item_operations.cpp" line="+26"/>
        <source>Remove Duplicated Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Remove Dead Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/medialist/add_files.cpp" line="-17"/>
        <location filename="../src/medialist/file_adding.cpp" line="+105"/>
        <source>Add Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/medialist/list_functions.cpp" line="+16"/>
        <source>Remove Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Clear List</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListColumn</name>
    <message>
        <location filename="../src/medialist/column.cpp" line="+17"/>
        <source>Filename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Filesize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Date Modified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Filepath</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Audio Codec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Artist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Album</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Genre</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Bitrate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Hertz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Video Codec</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Video Size</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListFileCommands</name>
    <message>
        <location filename="../src/listfile/list_file_commands.cpp" line="+29"/>
        <source>SWL Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+43"/>
        <source>Save List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Unable to save the list to:
%1

%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Open List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Unable to open; Invalid File!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Splicewell - (Untitled List)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Splicewell - (%1)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListFileFormat</name>
    <message>
        <location filename="../src/listfile/list_file_format.cpp" line="+201"/>
        <source>line %1 is longer than an item&apos;s line can be (%2 KB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+41"/>
        <source>its lines end with LF only; a list file&apos;s lines end with CR LF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>its first line is not &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>it does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>it is a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>it is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>it is larger (%1 MB) than a list file can be (%2 MB: %3 items of %4 KB)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>it cannot be opened (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>it is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+7"/>
        <source>it cannot be read (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+21"/>
        <source>The file path of item %1, &quot;%2&quot;, %3, which a list file cannot keep.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>holds a line break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>holds a &quot;|&quot; outside its file name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListFunctions</name>
    <message>
        <location filename="../src/medialist/list_functions.cpp" line="-7"/>
        <source>Are you sure you would like to clear your list?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListInfo</name>
    <message>
        <location filename="../src/medialist/gui/list_info_window.cpp" line="+40"/>
        <source>List Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Filename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>(unsaved)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>List Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Total items in list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Filesize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Average Duration (Per File)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Average Size (Per File)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>C&amp;opy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListStatus</name>
    <message>
        <location filename="../src/medialist/list_totals.cpp" line="+55"/>
        <source>the file name is not readable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>no audio stream with a sampling rate and channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>no video stream with a picture size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>-Item %1 (%2): %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>-and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>

These items cannot be joined:
</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Status: Green

This status indicates that there is nothing wrong with your list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Status: Red

This status indicates that your list cannot be merged this way.

Possible Reasons:
-There are not enough items in your list.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Status: Red

This status indicates that there are some (problems) with your list.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LosslessCheckJob</name>
    <message>
        <location filename="../src/encoder/lossless_check_job.cpp" line="+61"/>
        <source>The files cannot be checked: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LosslessJoinCheck</name>
    <message>
        <location filename="../src/encoder/lossless/lossless_join_check.cpp" line="+80"/>
        <source>%1: the video does not start with a key frame</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1: its audio does not decode after the end of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-8"/>
        <source>%1: its first frame takes bits from before the file&apos;s start (it was cut from a longer file)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>%1: %2, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1: the file is damaged (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+22"/>
        <source>%1: cannot be read (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+26"/>
        <source>The check cannot go on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+141"/>
        <source>%1: damaged: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>damaged: %1 s of its %2 s cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <location line="+3"/>
        <source>damaged: %n packet(s) cannot be read</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The list is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+58"/>
        <source>%1: with it the FLAC files last more than %2 hours, longer than players read a joined FLAC file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-207"/>
        <source>Checking &quot;%1&quot; failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LosslessJoinCopier</name>
    <message>
        <location filename="../src/encoder/lossless/lossless_join_copier.cpp" line="+49"/>
        <source>There is nothing to join.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/encoder/lossless/aac_frame_layout.cpp" line="+32"/>
        <location filename="../src/encoder/lossless/flac_stream_join.cpp" line="+13"/>
        <location filename="../src/encoder/lossless/lossless_join_copier.cpp" line="-10"/>
        <location line="+12"/>
        <source>The lossless join cannot be set up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/encoder/lossless/lossless_join_copier.cpp" line="+66"/>
        <source>The files of the lossless join were not checked.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/encoder/lossless/flac_stream_join.cpp" line="+3"/>
        <source>%1: the FLAC stream has no STREAMINFO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/encoder/lossless/lossless_join_copier.cpp" line="+61"/>
        <source>The output of the lossless join was not opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/encoder/lossless/aac_frame_layout.cpp" line="+65"/>
        <location filename="../src/encoder/lossless/flac_stream_join.cpp" line="+20"/>
        <location line="+41"/>
        <location filename="../src/encoder/lossless/lossless_join_copier.cpp" line="+156"/>
        <location line="+148"/>
        <source>The lossless join cannot go on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/encoder/lossless/flac_stream_join.cpp" line="-44"/>
        <source>%1: a FLAC frame cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LosslessJoinFormat</name>
    <message>
        <location filename="../src/encoder/lossless/lossless_join_format.cpp" line="+108"/>
        <source>unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+62"/>
        <source>the first item has</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the items after it have</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>the first item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>the items after it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>mono</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>stereo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1 kbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 bps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>%1 fps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+23"/>
        <source>%1: %2 audio cannot be joined without re-encoding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1: FLAC audio in a %2 file, not in a FLAC file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+43"/>
        <source>%1: other %2 settings than %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+79"/>
        <source>%1: %2 audio in an MP4 clip, not AAC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-112"/>
        <source>%1: %2 audio in a %3 file, not in an ASF file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-6"/>
        <location line="+9"/>
        <source>%1: the audio header gives no sample rate or channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-16"/>
        <source>%1: MP3 audio in a %2 file, not in an MP3 file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>%1: %2 audio, not WMA, MP3, FLAC or AAC in MP4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>%1: %2 audio, %3 %4 audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: %2 Hz, %3 %4 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+18"/>
        <location line="+107"/>
        <source>%1: %2, %3 %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-118"/>
        <source>%1: %2-bit, %3 %4-bit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <source>%1: audio packets of %2 bytes, %3 %4 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: other WMA encoder options than %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+57"/>
        <source>%1: protected by DRM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: no audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1: no video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: %2 video in %3, not WMV, H.264/H.265 in MP4, or H.264/H.265/VP8/VP9/AV1 in Matroska</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1: %2 audio in a Matroska clip, not Opus, Vorbis or AAC</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: %2 video in a %3 file, not in an ASF file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1: its frame rate (%2) is not a video&apos;s; the file is damaged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>%1: %2 container, %3 %4 container</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: %2 video, %3 %4 video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1: %2x%3, %4 %5x%6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1: other video encoder settings than %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1: audio, %2 none</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1: no audio, %2 audio</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LosslessJoinInput</name>
    <message>
        <location filename="../src/encoder/lossless/lossless_join_input.cpp" line="+22"/>
        <source>The lossless join cannot go on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+44"/>
        <source>The file &quot;%1&quot; cannot be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The file &quot;%1&quot; cannot be opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+73"/>
        <source>Reading &quot;%1&quot; failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LosslessJoinReader</name>
    <message>
        <location filename="../src/encoder/lossless/lossless_join_reader.cpp" line="+84"/>
        <source>Reading &quot;%1&quot; failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+103"/>
        <source>The lossless join read its files out of order.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoudnessMeter</name>
    <message>
        <location filename="../src/encoder/loudness/loudness_meter.cpp" line="+66"/>
        <location line="+43"/>
        <source>The join ran out of memory.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../src/shell/main_window.cpp" line="+45"/>
        <source>&amp;Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <location line="+149"/>
        <source>&amp;File Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-52"/>
        <source>&amp;New List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Open List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Save List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save List &amp;As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Join Files!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Exit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+361"/>
        <source>&amp;Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-360"/>
        <location line="+361"/>
        <source>&amp;Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-354"/>
        <source>&amp;Cut Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Copy Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Paste Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Copy List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Add File(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Add Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Remove Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Clear List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Remove Duplicated Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Remove Dead Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Remove Wizard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Move Item Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Move Item Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Sort Wizard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;List Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>List &amp;Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cancel Adding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Read Me</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Tip of the day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Check for update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;About...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+65"/>
        <source>Add File(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-64"/>
        <source>Add Directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>For: Duplicated Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>For: Dead Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Remove Item(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>&amp;Move Selected Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>&amp;View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Toolbar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>New List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Open List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Save List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Sort List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Check List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Join Files!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Press Down for more options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Files to join</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+21"/>
        <source>Move Item Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Move Item Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Remove Item (right-click for more options)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Play File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File Properties</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+41"/>
        <source>(Change)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Change List Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <source>List Type:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Total items in list:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Duration:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Filesize:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+37"/>
        <source>(Cancel)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Cancel Operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+20"/>
        <location line="+1"/>
        <source>Status Indicator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+51"/>
        <source>&amp;Undo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Redo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+164"/>
        <source>There is no player for this file on your desktop: it would open in Splicewell again.

Would you like to open its folder instead?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Unable to find (ReadMe.htm) document!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>You will be directed to our website, where you can find the latest version information.
Please, make sure that you are connected to the internet.

Click the &quot;Ok&quot; button to visit our website, or click the &quot;Cancel&quot; button to close this dialog.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Please, select one of the check-tools by clicking on the arrow.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-202"/>
        <location line="+229"/>
        <source>Would you like to save your list?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MediaListView</name>
    <message>
        <location filename="../src/editing/gui/media_list_view.cpp" line="+69"/>
        <source>Sort List</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewList</name>
    <message>
        <location filename="../src/shell/new_list_dialog.cpp" line="+25"/>
        <source>Do not ask me again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+5"/>
        <source>New List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-5"/>
        <source>Create a new type of list...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>C&amp;ancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>What type of list would you like to create?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputFile</name>
    <message>
        <location filename="../src/encoder/output/output_file.cpp" line="+81"/>
        <source>&quot;%1&quot; %2, not a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The output file &quot;%1&quot; exists already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The output file &quot;%1&quot; cannot be created: its folder &quot;%2&quot; does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The output file &quot;%1&quot; cannot be created in &quot;%2&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The output file &quot;%1&quot; cannot be created</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+26"/>
        <source>The output file &quot;%1&quot; was already closed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Writing the output file &quot;%1&quot; failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+15"/>
        <source>The output file &quot;%1&quot; could not be saved: a file of that name appeared during the join.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The output file &quot;%1&quot; could not be saved: its folder &quot;%2&quot; is gone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The output file &quot;%1&quot; could not be saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The output file &quot;%1&quot; is not in place after the join.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputMuxer</name>
    <message>
        <location filename="../src/encoder/output/output_muxer.cpp" line="+24"/>
        <location line="+8"/>
        <location line="+13"/>
        <location line="+8"/>
        <source>The output file &quot;%1&quot; cannot be made</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+59"/>
        <source>Writing the output file &quot;%1&quot; failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputName</name>
    <message>
        <location filename="../src/encoder/output/output_name.cpp" line="+60"/>
        <source>%1 files joined without re-encoding make a .%2 file, not .%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>the profile &quot;%1&quot; writes a .%2 file, not .%3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a %1 list is written as a .%2 file (ASF), not .%3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputProfile</name>
    <message>
        <location filename="../src/encoder/profiles/output_profile.cpp" line="+17"/>
        <source>The profile file &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputWriter</name>
    <message>
        <location filename="../src/encoder/reencode/output_writer.cpp" line="+88"/>
        <source>The output&apos;s streams cannot be made</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+126"/>
        <source>The join failed: a segment&apos;s audio does not follow the one before.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PacketSpool</name>
    <message>
        <location filename="../src/encoder/output/packet_spool.cpp" line="+24"/>
        <source>The join&apos;s temporary file &quot;%1&quot; cannot be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+72"/>
        <location line="+9"/>
        <location line="+8"/>
        <source>The join ran out of memory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-83"/>
        <source>The join&apos;s temporary file &quot;%1&quot; cannot be read back: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PictureScaler</name>
    <message>
        <location filename="../src/encoder/media/picture_scaler.cpp" line="+151"/>
        <location line="+8"/>
        <location line="+51"/>
        <source>Converting video failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/encoder/media/picture_rotation.cpp" line="+38"/>
        <location filename="../src/encoder/media/picture_scaler.cpp" line="-32"/>
        <source>Pictures of %1x%2 (%3) cannot be converted.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Preferences</name>
    <message>
        <location filename="../src/settings/gui/settings_conversions.cpp" line="+47"/>
        <source>Automatic</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreferencesWindow</name>
    <message>
        <location filename="../src/settings/gui/preferences_window.cpp" line="+22"/>
        <source>Do not show &apos;Splashscreen&apos; at startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Do not show &apos;New List&apos; dialog at startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Join damaged files as far as they can be read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+32"/>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-23"/>
        <source>Otherwise a join stops at a file that yields nothing or much less than it says it lasts, and names it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&lt;u&gt;Default List Type:&lt;/u&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Encoding threads:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Use this dialog to edit program settings...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProfileEditorWindow</name>
    <message>
        <location filename="../src/join/gui/profile_editor_window.cpp" line="+34"/>
        <source>Windows Media Encoder Profiles|*.prx</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>%1 Kbps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+1"/>
        <source>%1 fps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+78"/>
        <source>Splicewell Profile Editor</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>My Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+33"/>
        <location line="+95"/>
        <source>%1 Hz</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-125"/>
        <source>Mono</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+31"/>
        <source>Stereo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-30"/>
        <location line="+125"/>
        <source>%1 channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-119"/>
        <source>Include &amp;video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <location line="+6"/>
        <source>Same as the first item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-4"/>
        <location line="+13"/>
        <location line="+98"/>
        <source>%1 x %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-95"/>
        <source>Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Codec:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Sample rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>C&amp;hannels:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Bit rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Video</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Co&amp;dec:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>B&amp;it rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Frame si&amp;ze:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Frame rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>&amp;Open...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Save As...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Profile &amp;name:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+87"/>
        <source>Please, enter a name for the profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Save Output Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Would you like to overwrite the existing file?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>File Already Exists!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>The profile could not be saved.

(</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Saved: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Open Output Profile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>The profile could not be opened.

(</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Opened: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrxFileReader</name>
    <message>
        <location filename="../src/encoder/profiles/prx_file_reader.cpp" line="+81"/>
        <source>it is not a profile file (its first element is &quot;%1&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+33"/>
        <source>%1 at line %2, column %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>it holds no profile element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The profile file &quot;%1&quot; has no audio stream.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+21"/>
        <source>The profile file &quot;%1&quot; cannot be read: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the %1 value &quot;%2&quot; is missing or not a number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+10"/>
        <source>the %1 value &quot;%2&quot; (%3) is outside %4 to %5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+11"/>
        <source>its audio stream has no waveformatex element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>The profile file &quot;%1&quot; asks for the audio codec %2, which this program cannot write.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+21"/>
        <source>its video stream has no bitmapinfoheader element</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>its video stream names no codec (biCompression)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <source>The profile file &quot;%1&quot; asks for the video codec %2, which this program cannot write.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+39"/>
        <source>The profile file &quot;%1&quot; cannot be opened: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <source>The profile file &quot;%1&quot; cannot be read: it is too large to be a profile.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrxFileWriter</name>
    <message>
        <location filename="../src/encoder/profiles/prx_file_writer.cpp" line="+152"/>
        <source>The profile file &quot;%1&quot; cannot be written: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The profile file &quot;%1&quot; cannot be written: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrxFormat</name>
    <message>
        <location filename="../src/encoder/profiles/prx_format.cpp" line="+30"/>
        <source>PCM (uncompressed)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>with format tag 0x%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RemoveWizard</name>
    <message>
        <location filename="../src/editing/gui/remove_wizard.cpp" line="+25"/>
        <source>Keep Rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Remove Rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+4"/>
        <location line="+89"/>
        <source>Remove Wizard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-93"/>
        <source>Remove unwanted files...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+23"/>
        <source>Get values from the following column:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Check rows for the following value:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Action to apply on matching-rows:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+36"/>
        <source>Invalid value selected!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SegmentEncoder</name>
    <message>
        <location filename="../src/encoder/reencode/segment_encoder.cpp" line="+60"/>
        <source>The join failed: a segment&apos;s audio ends inside a frame.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+5"/>
        <location line="+101"/>
        <location line="+6"/>
        <location line="+12"/>
        <source>Encoding video failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-71"/>
        <location line="+7"/>
        <location line="+7"/>
        <location line="+8"/>
        <location line="+16"/>
        <location line="+33"/>
        <source>Encoding audio failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+14"/>
        <source>Encoding failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SegmentSplitter</name>
    <message>
        <location filename="../src/encoder/reencode/segment_splitter.cpp" line="+25"/>
        <source>The join ran out of memory.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SortWizard</name>
    <message>
        <location filename="../src/editing/gui/sort_wizard.cpp" line="+22"/>
        <location line="+4"/>
        <source>Sort Wizard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-4"/>
        <source>Use this wizard to sort your list...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Sort List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Ascending (ABC)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+0"/>
        <source>Descending (ZYX)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>On which column would you like to sort?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>How would you like to sort this column?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+18"/>
        <source>Sort List</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SourceDecoder</name>
    <message>
        <location filename="../src/encoder/media/source_decoder.cpp" line="+56"/>
        <source>The file &quot;%1&quot; is not an audio or video file Splicewell can read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The file &quot;%1&quot; is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&quot;%1&quot; is a folder, not a file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+9"/>
        <source>The file &quot;%1&quot; does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The file &quot;%1&quot; cannot be read: you have no permission to read it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>The file &quot;%1&quot; cannot be opened</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+29"/>
        <source>The file &quot;%1&quot; holds audio in a format (%2) Splicewell cannot decode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>The file &quot;%1&quot; has no audio.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>The file &quot;%1&quot; holds audio or video in a format Splicewell cannot decode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+55"/>
        <location line="+3"/>
        <source>The file &quot;%1&quot; cannot be decoded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+23"/>
        <source>The file &quot;%1&quot; cannot be decoded (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+132"/>
        <location line="+15"/>
        <source>The file &quot;%1&quot; is damaged at %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>1 damaged packet in &apos;%1&apos; was skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>%1 damaged packets in &apos;%2&apos; were skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <source>&apos;%1&apos; is damaged from %2 on; the rest of it was skipped</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+17"/>
        <source>The file &quot;%1&quot; is damaged: none of its %2 can be decoded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+43"/>
        <source>audio</source>
        <comment>none of its audio can be decoded</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>video</source>
        <comment>none of its video can be decoded</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+13"/>
        <source>The file &quot;%1&quot; cannot be read at %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Splashscreen</name>
    <message>
        <location filename="../src/shell/splashscreen.cpp" line="+61"/>
        <source>Visit us at:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Disclaimer:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+6"/>
        <source>This program is provided as is, without any warranty. Keep copies of your media files: you use it at your own risk.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+20"/>
        <source>ApplicationData Folder does not exist!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Splicewell is now running in debug-mode.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Version: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+80"/>
        <source>... and %1 more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>These files are not of the list&apos;s type (%1) and were left out:

%2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TipsWindow</name>
    <message>
        <location filename="../src/shell/tips_window.cpp" line="+38"/>
        <source>&amp;Show at startup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <location line="+5"/>
        <source>Tip of the day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-5"/>
        <source>Did you know that...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>&amp;Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+42"/>
        <source>Error while trying to input [Tips] section. Please, re-install Splicewell!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WriteTarget</name>
    <message>
        <location filename="../src/platform/write_target.cpp" line="+17"/>
        <source>a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a named pipe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+2"/>
        <source>a socket</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+1"/>
        <source>not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+8"/>
        <source>is no file name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+33"/>
        <source>is %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-26"/>
        <location line="+31"/>
        <source>is a link that leads in a loop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-27"/>
        <location line="+30"/>
        <source>is a link to %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="-23"/>
        <source>No file name was given.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+28"/>
        <source>&quot;%1&quot; %2, not a file.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
