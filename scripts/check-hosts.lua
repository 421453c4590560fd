-- Run by scripts/check-hosts.sh through ardour7-lua (Ardour 7's headless Lua session tool), twice
-- per format. "create": loads the VST3 or the LV2 build as a MIDI track's instrument in a new
-- session on the dummy backend, lists what Ardour sees of it, plays a note into it, changes its
-- sound, plays again and saves the session. "reopen", in a new process: opens the saved session and
-- plays the note again. (Closing and reopening in one process crashes Ardour 7.3 now and then, in
-- its own engine restart.) Prints "key: value" lines; "fail: ..." for every check that fails.
-- Arguments: create or reopen, format (VST3 or LV2), session folder, a file with the 256 program
-- names, a file with the 92 parameter names (one a line, empty for the unnamed).
local mode, format, folder, programsFile, parametersFile = arg[1], arg[2], arg[3], arg[4], arg[5]
local failures = 0
local function check(ok, what)
  if not ok then
    failures = failures + 1
    print("fail: " .. what)
  end
end
local function lines(path)
  local t = {}
  for line in io.lines(path) do t[#t + 1] = line end
  return t
end
local programs, parameterNames = lines(programsFile), lines(parametersFile)
local pluginType = format == "VST3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LV2

ARDOUR.config():set_hide_dummy_backend(false)
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:start(false)

-- Notes go to the track's input, which it monitors while the transport stands; the level is the
-- loudest reading of the first audio channel's meter while the note sounds. The meter falls back
-- slowly from a louder note, so after a change the second note's reading counts.
local track
local function send(bytes)
  local parser = ARDOUR.RawMidiParser()
  for _, b in ipairs(bytes) do
    if parser:process_byte(b) then
      track:write_immediate_event(Evoral.EventType.MIDI_EVENT, parser:buffer_size(), parser:midi_buffer())
    end
  end
end
local function level()
  track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
  track:peak_meter():set_meter_type(ARDOUR.MeterType.MeterPeak)
  ARDOUR.LuaAPI.usleep(300000)
  send({0x90, 57, 100})
  local peak = -200
  for _ = 1, 25 do
    ARDOUR.LuaAPI.usleep(20000)
    peak = math.max(peak, track:peak_meter():meter_level(1, ARDOUR.MeterType.MeterPeak))
  end
  send({0x80, 57, 0})
  ARDOUR.LuaAPI.usleep(500000)
  return peak
end
local function finish()
  print("failures: " .. failures)
  -- Ardour 7.3's headless tool may hang while it tears down a session it opened (the process
  -- threads of its dummy backend wait for each other); the shell script ends it after this.
  io.stdout:flush()
end

if mode == "reopen" then
  load_session(folder, "check")
  track = Session:route_by_name("synth"):to_track():to_midi_track()
  check(not track:nth_plugin(0):isnil(), "the reopened session lost the plug-in")
  level()
  print(string.format("level after reopening: %.2f dBFS", level()))
  finish()
  return
end

create_session(folder, "check", 48000)

local info = ARDOUR.LuaAPI.new_plugin_info("ZEM-Quorveline", pluginType)
check(not info:isnil(), "Ardour does not find the plug-in")
print("identity: " .. info.unique_id)
print("category: " .. info.category)
print("instrument: " .. tostring(info:is_instrument()))
check(info:is_instrument(), "not an instrument")

local midi = ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1)
local stereo = ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2)
local created = Session:new_midi_track(midi, stereo, true, info, nil, nil, 1, "synth",
                                       ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
track = created:front()

local function plugin()
  return track:nth_plugin(0):to_plugininsert():plugin(0)
end

-- What Ardour lists: the parameters it shows as controls, and the programs or presets.
local shown = {}
for i = 0, plugin():parameter_count() - 1 do
  if plugin():parameter_is_input(i) and plugin():parameter_is_control(i) then
    shown[#shown + 1] = plugin():parameter_label(i)
  end
end
print("controls: " .. #shown)
if format == "VST3" then
  check(#shown == #parameterNames + 1, "VST3 controls: " .. #shown)
  for i, name in ipairs(parameterNames) do
    check(shown[i] == name, "parameter " .. (i - 1) .. " is '" .. tostring(shown[i]) .. "'")
  end
  check(shown[#shown] == "Bypass", "no bypass after the parameters")
end
local found = 0
for _, name in ipairs(programs) do
  if plugin():preset_by_label(name) ~= nil then found = found + 1 end
end
print("programs found by name: " .. found)
check(found == #programs, "programs found: " .. found)

local first = level()
print(string.format("level: %.2f dBFS", first))
check(first > -30 and first < 0, "no sound from a note")

-- A different sound: VST3 takes a parameter from the host (volume to 0.2), LV2 a preset (its
-- parameters are no controls in Ardour).
if format == "VST3" then
  ARDOUR.LuaAPI.set_processor_param(track:nth_plugin(0), 1, 0.2)
else
  plugin():load_preset(plugin():preset_by_label("BA Acid Squelch"))
end
level()
local changed = level()
print(string.format("level after the change: %.2f dBFS", changed))
check(math.abs(changed - first) > 1, "the change is not heard")

Session:save_state("", false, false, false, false, false)
finish()
