// gaugeview render MODULE [--set NAME=VALUE|TOKEN=VALUE]... [--click X,Y]...
//                         [--night] [--scale F] -o OUT.png
//                         [--record OUT.wav [--seconds N] [--max-seconds N]]
#include <memory>

#include "host/host_error.h"
#include "host/output/output_file.h"
#include "host/panels/png_file.h"
#include "platform/dsound_control.h"
#include "tools/gaugeview/commands.h"
#include "tools/gaugeview/gauge_session.h"
#include "tools/gaugeview/option_checks.h"
#include "tools/gaugeview/program_files.h"
#include "tools/gaugeview/settings.h"
#include "tools/gaugeview/sound_recording.h"
#include "tools/gaugeview/work_limits.h"

namespace gaugeview {
namespace {

// The session part goes to GaugeSession, while the rest steers the drawing and recording. Clicks
// are kept as text here and parsed in run_render.
struct RenderOptions {
    SessionOptions session{.module = {}, .module_folder = program_files().module_folder};
    std::vector<std::string> clicks;
    bool night = false;
    std::string output;
    std::string recording;
    double record_seconds = kDefaultRecordSeconds;
    // record_seconds has a default, so its value cannot tell whether --seconds was given; this
    // flag can.
    bool seconds_given = false;
    double max_seconds = kDefaultMaxSeconds;
};

// Runs in stages: check the options, open the outputs, start the gauge, draw it, record it if
// asked, then commit. The picture is already written when recording begins but not yet in place,
// so a failure while recording leaves neither file behind.
void run_render(const RenderOptions& options) {
    const bool recording = !options.recording.empty();
    if (options.seconds_given && !recording) {
        throw UsageError("render", "--seconds is how long to record: give --record FILE too");
    }
    // The options are const, so a copy takes the parsed settings and clicks.
    SessionOptions session = options.session;
    parse_settings(session.settings, session.module);
    for (const std::string& click : options.clicks) session.clicks.push_back(parse_click(click));
    const std::uint64_t frames = recording ? recording_frames(options.record_seconds) : 0;
    if (recording) {
        // The length is checked before any output is opened or the gauge started, so a recording
        // that is too long costs nothing.
        check_work_length("--seconds " + seconds_text(options.record_seconds), "recording",
                          options.record_seconds, recording_bytes(frames), options.max_seconds);
    }

    // Both outputs are checked before the gauge runs, and put in place
    // together once both are complete.
    host::OutputFile picture(options.output);
    std::unique_ptr<host::OutputFile> sound;
    if (recording) {
        sound = std::make_unique<host::OutputFile>(options.recording);
        // If both names led to one file, the picture and the sound could not both be kept, so this
        // is refused before the gauge runs.
        if (picture.same_target(*sound)) {
            throw host::Error("-o " + options.output + " and --record " + options.recording +
                              " name the same file");
        }
        sound->require_room(recording_bytes(frames));
        // This has to come before the session is made. The recording covers the gauge's sounds
        // from its start, clicks included, yet record_sound is only reached after the drawing.
        hold_sound_clock();
    }
    GaugeSession running(session);

    // The session was given the scale with its options, so the canvas takes its size from
    // picture_size and draw gets the placement instead of a scale.
    host::Canvas canvas(running.picture_size().width, running.picture_size().height);
    running.gauge().generate();
    running.gauge().draw(canvas, running.placement(),
                         options.night ? host::Lighting::night : host::Lighting::day);
    host::write_png(canvas, picture);
    if (!recording) {
        picture.commit();
        return;
    }
    // Read before recording, so it tells how things stood once the gauge had started and been
    // drawn. It only chooses between the two warnings below.
    const bool sounding = platform::live_sound_devices() != 0;
    // A false result means the recording is silent. That is a warning and not a failure, so the
    // silent file is still put in place with the picture.
    if (!record_sound(*sound, frames)) {
        warn(sounding ? "nothing played in the " + std::to_string(frames / kRecordRate) +
                            " s recorded: " + options.recording + " is silent"
                      : "\"" + running.gauge().name() + "\" plays no sound: " + options.recording +
                            " is silent");
    }
    // The array only borrows the two files; picture and sound still own them. Passing both to one
    // call is what makes them appear together or not at all.
    host::OutputFile* outputs[] = {&picture, sound.get()};
    host::commit_together(outputs);
}

}  // namespace

Runner add_render_command(CLI::App& app) {
    auto options = std::make_shared<RenderOptions>();
    CLI::App* command = app.add_subcommand("render", "Draw one gauge to a PNG file");
    command
        ->add_option("module", options->session.module,
                     "The module: a path, or a deliverable name such as deicer_pressure "
                     "(gaugeview list names them)")
        ->type_name("MODULE")
        ->required();
    command
        ->add_option("--set", options->session.settings,
                     "Set a variable before the gauge starts: NAME=VALUE or TOKEN=VALUE "
                     "(gaugeview info MODULE names those the gauge reads)")
        ->type_name("NAME=VALUE");
    command
        ->add_option("--click", options->clicks,
                     "Left-click at X,Y (pixels of the picture) once the gauge runs")
        ->type_name("X,Y");
    command->add_flag("--night", options->night, "Night lighting: only luminous parts lit");
    command->add_option("--scale", options->session.scale, "Picture pixels per face pixel (1)")
        ->type_name("SCALE")
        ->check(positive_number());
    command
        ->add_option("-o,--output", options->output,
                     "The PNG file to write (a regular file; - for standard output)")
        ->type_name("FILE")
        ->check(output_name())
        ->required();
    command
        ->add_option("--record", options->recording,
                     "Also record the gauge's sounds from its start (clicks included) to a WAVE "
                     "file. Both files are written or neither; when one of them is standard "
                     "output, it is written first and the other file put in place only once it "
                     "was")
        ->type_name("FILE")
        ->check(output_name());
    // The option itself is kept, not just its value, because the runner later asks how often it
    // was given.
    CLI::Option* seconds = command
                               ->add_option("--seconds", options->record_seconds,
                                            "How long to record, with --record (3)")
                               ->type_name("SECONDS")
                               ->check(positive_number());
    add_max_seconds_option(*command, options->max_seconds, "recording");
    command
        ->add_option("--modules", options->session.module_folder,
                     "Where deliverable names are looked up")
        ->type_name("FOLDER");
    return [command, options, seconds] {
        if (!*command) return;
        // The count is known only after parsing, so it is read when the runner is called and not
        // while the options are being set up.
        options->seconds_given = seconds->count() > 0;
        run_render(*options);
    };
}

}  // namespace gaugeview
