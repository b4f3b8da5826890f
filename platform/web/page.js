// The page around the city: the settings (address, panel, localStorage), the canvas and its
// size, the desktop picture and tile set the user gives, and the animation-frame loop.
var Page = {
  params: new URLSearchParams(location.search),
  canvas: null,
  ctx: null,          // the 2D context, or
  gl: null,           // the WebGL 2 state
  image: null,        // an ImageData over the module's RGBA copy
  imagePtr: 0,
  renderer: 0,        // 0: 2D canvas, 1: WebGL with the palette as a texture
  settings: null,
  plan: null,         // the frame as last started: width, height, pixel size
  pictureSource: null,  // an ImageBitmap standing in for the desktop, or null
  tilesetPath: '',
  started: false,
  firstStart: true,
  workMs: 0,          // time spent in frame callbacks, for ?bench
  drawMs: 0,          // the part of it spent putting pixels on the canvas
  frames: 0,
  worstMs: 0
};

var SettingsKey = 'gridwitch.settings';
var TilesetKey = 'gridwitch.tileset';
var Ranges = { speed: [0, 3, 2], zoom: [0, 2, 2], disasters: [0, 1, 1], hide: [0, 1, 0], pixel: [0, 4, 0] };

function gridwitchNotice(title, text) {
  var box = document.getElementById('notice');
  box.textContent = title + ': ' + text;
  box.style.display = 'block';
  clearTimeout(gridwitchNotice.timer);
  gridwitchNotice.timer = setTimeout(function () { box.style.display = 'none'; }, 8000);
}

function whole(text, low, high) {
  if (text === null || !/^[0-9]+$/.test(text)) return null;
  var n = Number(text);
  return n >= low && n <= high ? n : null;
}

// Stored values first, the address over them; values out of range count as the defaults.
function readSettings() {
  var stored = {};
  try { stored = JSON.parse(localStorage.getItem(SettingsKey) || '{}') || {}; } catch (e) { stored = {}; }
  var s = {};
  Object.keys(Ranges).forEach(function (name) {
    var r = Ranges[name];
    var fromStore = whole(stored[name] === undefined ? null : String(stored[name]), r[0], r[1]);
    var fromAddress = whole(Page.params.get(name), r[0], r[1]);
    s[name] = fromAddress !== null ? fromAddress : fromStore !== null ? fromStore : r[2];
  });
  return s;
}

function storeSettings() {
  try { localStorage.setItem(SettingsKey, JSON.stringify(Page.settings)); } catch (e) { /* private mode */ }
}

// The frame for this window: the pixel size from the setting or, automatically, from the
// device pixel ratio rounded half up, lowered while the frame would be under 640 x 480 (the
// core's choice, as on the other platforms).
function screenPlan() {
  var ratio = window.devicePixelRatio || 1;
  var deviceW = Math.max(1, Math.round(window.innerWidth * ratio));
  var deviceH = Math.max(1, Math.round(window.innerHeight * ratio));
  var size = _gw_web_pixel_size(Page.settings.pixel, ratio, deviceW, deviceH);
  var width = whole(Page.params.get('width'), 16, 16384);
  var height = whole(Page.params.get('height'), 16, 16384);
  if (width !== null && height !== null) return { width: width, height: height, pixel: size, ratio: ratio, fixed: true };
  return { width: Math.ceil(deviceW / size), height: Math.ceil(deviceH / size), pixel: size, ratio: ratio, fixed: false };
}

function samePlan(a, b) {
  return a && b && a.width === b.width && a.height === b.height && a.pixel === b.pixel && a.ratio === b.ratio;
}

function sizeCanvas(plan) {
  var c = Page.canvas;
  c.width = plan.width;
  c.height = plan.height;
  // Each frame pixel covers pixel x pixel device pixels; the last ones may reach past the edge.
  c.style.width = (plan.width * plan.pixel / plan.ratio) + 'px';
  c.style.height = (plan.height * plan.pixel / plan.ratio) + 'px';
}

// The picture as the desktop of this screen, red, green, blue, into the module: on a fixed
// frame as it is (its top-left part, as gridwitch-sim takes it), else covering the screen.
function handPicture(plan) {
  var source = Page.pictureSource;
  if (!source) { _gw_web_picture(0, 0); return false; }
  var w = source.width, h = source.height, scale = 1;
  if (!plan.fixed) {
    w = plan.width * plan.pixel;
    h = plan.height * plan.pixel;
    scale = Math.max(w / source.width, h / source.height);
  }
  var work = document.createElement('canvas');
  work.width = w;
  work.height = h;
  var ctx = work.getContext('2d', { willReadFrequently: true });
  ctx.fillStyle = '#000';
  ctx.fillRect(0, 0, w, h);
  if (scale === 1) ctx.drawImage(source, 0, 0);
  else {
    ctx.imageSmoothingQuality = 'high';
    var dw = source.width * scale, dh = source.height * scale;
    ctx.drawImage(source, (w - dw) / 2, (h - dh) / 2, dw, dh);
  }
  var rgba = ctx.getImageData(0, 0, w, h).data;
  var at = _gw_web_picture(w, h);
  var heap = HEAPU8;
  for (var i = 0, o = at, n = w * h * 4; i < n; i += 4) {
    heap[o++] = rgba[i];
    heap[o++] = rgba[i + 1];
    heap[o++] = rgba[i + 2];
  }
  return true;
}

function startCity(newCity) {
  var plan = screenPlan();
  var s = Page.settings;
  var picture = handPicture(plan);
  ccall('gw_web_settings', null, ['number', 'number', 'number', 'number', 'number', 'string'],
        [s.speed, s.zoom, s.disasters, s.hide || !picture ? 1 : 0, s.pixel, Page.tilesetPath]);
  var seedText = Page.params.get('seed');
  var fixedSeed = whole(seedText, 0, 4294967295);
  // A given seed always grows its own city; else the clock seeds it, as in the saver.
  var seed = fixedSeed !== null ? fixedSeed : ((Date.now() ^ (performance.now() * 1000)) >>> 0);
  var fresh = fixedSeed !== null || newCity;
  sizeCanvas(plan);
  setUpRenderer(plan);
  Page.started = _gw_web_start(plan.width, plan.height, plan.pixel, Page.renderer, seed, fresh ? 1 : 0) === 1;
  Page.plan = plan;
  Page.image = null;
  if (Page.started) draw();
}

// --- drawing -----------------------------------------------------------------------------------

function setUpRenderer(plan) {
  if (Page.renderer === 1) setUpWebGl(plan);
  else if (!Page.ctx) Page.ctx = Page.canvas.getContext('2d', { alpha: false });
}

var VertexShader = '#version 300 es\nin vec2 p;\nvoid main() { gl_Position = vec4(p, 0.0, 1.0); }\n';
// Texture row 0 is the frame's bottom row, as the frame buffer keeps its rows.
var FragmentShader = '#version 300 es\nprecision mediump float;\nuniform highp sampler2D indices;\n' +
  'uniform highp sampler2D colours;\nout vec4 colour;\nvoid main() {\n' +
  '  float i = texelFetch(indices, ivec2(gl_FragCoord.xy), 0).r;\n' +
  '  colour = texelFetch(colours, ivec2(int(i * 255.0 + 0.5), 0), 0);\n}\n';

function compile(gl, type, text) {
  var shader = gl.createShader(type);
  gl.shaderSource(shader, text);
  gl.compileShader(shader);
  if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(shader));
  return shader;
}

function setUpWebGl(plan) {
  if (!Page.gl) {
    var gl = Page.canvas.getContext('webgl2', { alpha: false, antialias: false, depth: false, stencil: false,
                                                preserveDrawingBuffer: Page.params.has('test') });
    if (!gl) {  // no WebGL 2 here: the 2D canvas does the same work
      Page.renderer = 0;
      Page.ctx = Page.canvas.getContext('2d', { alpha: false });
      return;
    }
    var program = gl.createProgram();
    gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, VertexShader));
    gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, FragmentShader));
    gl.bindAttribLocation(program, 0, 'p');
    gl.linkProgram(program);
    gl.useProgram(program);
    var corners = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, corners);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
    gl.uniform1i(gl.getUniformLocation(program, 'indices'), 0);
    gl.uniform1i(gl.getUniformLocation(program, 'colours'), 1);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    Page.gl = { gl: gl, indices: null, colours: null };
  }
  var g = Page.gl, gl2 = g.gl;
  if (g.indices) gl2.deleteTexture(g.indices);
  if (!g.colours) g.colours = texture(gl2, 1, gl2.RGBA8, 256, 1);
  g.indices = texture(gl2, 0, gl2.R8, plan.width, plan.height);
  gl2.viewport(0, 0, plan.width, plan.height);
}

function texture(gl, unit, format, w, h) {
  var t = gl.createTexture();
  gl.activeTexture(gl.TEXTURE0 + unit);
  gl.bindTexture(gl.TEXTURE_2D, t);
  gl.texStorage2D(gl.TEXTURE_2D, 1, format, w, h);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  return t;
}

function drawWebGl(l, t, r, b) {
  var g = Page.gl, gl = g.gl, H = Page.plan.height;
  if (r > l && b > t) {
    // The rows lie bottom-up in memory: the lowest address holds the rectangle's bottom row.
    var step = _gw_web_row_step();
    gl.activeTexture(gl.TEXTURE0);
    gl.pixelStorei(gl.UNPACK_ROW_LENGTH, -step);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, l, H - b, r - l, b - t, gl.RED, gl.UNSIGNED_BYTE, HEAPU8,
                     _gw_web_indices() + (b - 1) * step + l);
  }
  if (_gw_web_colours_changed()) {
    gl.activeTexture(gl.TEXTURE1);
    gl.pixelStorei(gl.UNPACK_ROW_LENGTH, 0);
    gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, 256, 1, gl.RGBA, gl.UNSIGNED_BYTE, HEAPU8, _gw_web_colours());
  }
  gl.drawArrays(gl.TRIANGLES, 0, 3);
}

function draw() {
  var l = _gw_web_undrawn(0), t = _gw_web_undrawn(1), r = _gw_web_undrawn(2), b = _gw_web_undrawn(3);
  if (Page.renderer === 1) drawWebGl(l, t, r, b);
  else if (r > l && b > t) {
    var w = Page.plan.width, h = Page.plan.height, at = _gw_web_rgba();
    // The ImageData sees the module's memory; a new frame or grown memory needs a new view.
    if (!Page.image || Page.imagePtr !== at || Page.image.data.buffer !== HEAPU8.buffer) {
      Page.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, at, w * h * 4), w, h);
      Page.imagePtr = at;
    }
    // Band by band, so that scattered changes do not put the whole height between them.
    for (var band = 0, n = _gw_web_bands(); band < n; band++) {
      var bl = _gw_web_band(band, 0), bt = _gw_web_band(band, 1), br = _gw_web_band(band, 2), bb = _gw_web_band(band, 3);
      if (br > bl && bb > bt) Page.ctx.putImageData(Page.image, 0, 0, bl, bt, br - bl, bb - bt);
    }
  }
  _gw_web_drawn();
}

function onAnimationFrame(now) {
  requestAnimationFrame(onAnimationFrame);
  if (!Page.started) return;
  var begin = performance.now();
  var fresh = _gw_web_frame(now);
  var drawing = performance.now();
  if (fresh) draw();
  var spent = performance.now() - begin;
  Page.workMs += spent;
  Page.drawMs += performance.now() - drawing;
  Page.frames++;
  if (spent > Page.worstMs) Page.worstMs = spent;
}

// --- what the user gives ------------------------------------------------------------------------

function takePicture(blob) {
  return createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' }).then(function (bitmap) {
    Page.pictureSource = bitmap;
  });
}

function takeTileset(name, bytes) {
  try { FS.mkdir('/tilesets'); } catch (e) { /* already there */ }
  var path = '/tilesets/' + name.replace(/[^A-Za-z0-9._-]/g, '_').slice(0, 100);
  FS.writeFile(path, bytes);
  Page.tilesetPath = path;
  return path;
}

function rememberTileset(name, bytes) {
  try {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    localStorage.setItem(TilesetKey, JSON.stringify({ name: name, data: btoa(text) }));
  } catch (e) { /* too large to keep: it lasts until the page closes */ }
}

function recallTileset() {
  try {
    var kept = JSON.parse(localStorage.getItem(TilesetKey) || 'null');
    if (!kept) return;
    var text = atob(kept.data), bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
    takeTileset(kept.name, bytes);
  } catch (e) { /* nothing usable kept */ }
}

function takeFile(file) {
  // Some systems give dropped files no type; the name tells a picture then.
  if (/^image\//.test(file.type) || /\.(png|jpe?g|gif|webp|bmp|avif)$/i.test(file.name)) return takePicture(file);
  return file.arrayBuffer().then(function (buffer) {
    var bytes = new Uint8Array(buffer);
    takeTileset(file.name, bytes);
    rememberTileset(file.name, bytes);
  });
}

function takeFiles(files) {
  var work = [];
  for (var i = 0; i < files.length; i++) work.push(takeFile(files[i]));
  return Promise.all(work).then(function () { startCity(false); }, function (e) {
    gridwitchNotice('Gridwitch', 'That file could not be read (' + e + ').');
  });
}

function fetchBytes(url) {
  return fetch(url, { credentials: 'same-origin' }).then(function (response) {
    if (!response.ok) throw new Error(url + ': ' + response.status);
    return response.blob();
  });
}

// Same-origin only: a page serving the wallpaper names files beside it.
function sameOrigin(url) {
  try { return new URL(url, location.href).origin === location.origin; } catch (e) { return false; }
}

function fetchGivenFiles() {
  var work = [];
  var desktop = Page.params.get('desktop'), tileset = Page.params.get('tileset');
  if (desktop && sameOrigin(desktop)) work.push(fetchBytes(desktop).then(takePicture));
  else if (desktop) gridwitchNotice('Gridwitch', 'desktop= takes a picture from this site only.');
  if (tileset && sameOrigin(tileset)) {
    work.push(fetchBytes(tileset).then(function (blob) { return blob.arrayBuffer(); }).then(function (buffer) {
      takeTileset(tileset.split('/').pop() || 'tileset', new Uint8Array(buffer));
    }));
  } else if (tileset) gridwitchNotice('Gridwitch', 'tileset= takes a file from this site only.');
  else recallTileset();
  return Promise.all(work);
}

// --- panel and keys -----------------------------------------------------------------------------

function setUpPanel() {
  var panel = document.getElementById('panel');
  var s = Page.settings;
  panel.speed.value = s.speed;
  panel.zoom.value = s.zoom;
  panel.pixel.value = s.pixel;
  panel.disasters.checked = !!s.disasters;
  panel.hide.checked = !!s.hide;
  panel.addEventListener('change', function (e) {
    var field = e.target;
    if (field.type === 'file') {
      if (field.files.length) takeFiles(field.files);
      field.value = '';
      return;
    }
    s[field.name] = field.type === 'checkbox' ? (field.checked ? 1 : 0) : Number(field.value);
    storeSettings();
    startCity(false);
  });
  panel.addEventListener('click', function (e) { e.stopPropagation(); });
  document.getElementById('newcity').addEventListener('click', function () { startCity(true); });
  document.getElementById('forget').addEventListener('click', function () {
    Page.pictureSource = null;
    Page.tilesetPath = '';
    try { localStorage.removeItem(TilesetKey); } catch (e) { /* nothing kept */ }
    startCity(false);
  });
  var gear = document.getElementById('gear');
  gear.addEventListener('click', function (e) { e.stopPropagation(); panel.classList.toggle('open'); });
  var sleep = 0;
  document.addEventListener('mousemove', function () {
    document.body.classList.add('awake');
    clearTimeout(sleep);
    sleep = setTimeout(function () { document.body.classList.remove('awake'); }, 2500);
  });
}

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(function () {});
}

function setUpInput() {
  Page.canvas.addEventListener('click', toggleFullScreen);
  document.addEventListener('keydown', function (e) {
    if (e.target && /^(INPUT|SELECT|BUTTON)$/.test(e.target.tagName)) return;
    if (e.key === 'f' || e.key === 'F') toggleFullScreen();
    else if (e.key === 's' || e.key === 'S') document.getElementById('panel').classList.toggle('open');
  });
  document.addEventListener('dragover', function (e) { e.preventDefault(); });
  document.addEventListener('drop', function (e) {
    e.preventDefault();
    if (e.dataTransfer && e.dataTransfer.files.length) Page.dropped = takeFiles(e.dataTransfer.files);
  });
  var pending = 0;
  // A new window size (or pixel ratio) is a new city, as on the other platforms.
  window.addEventListener('resize', function () {
    clearTimeout(pending);
    pending = setTimeout(function () { if (!samePlan(screenPlan(), Page.plan)) startCity(false); }, 250);
  });
}

// --- test and measuring hooks -------------------------------------------------------------------

function report(result) {
  result.errors = window.gridwitchErrors.slice();
  var box = Page.canvas.getBoundingClientRect();
  result.view = { innerWidth: window.innerWidth, innerHeight: window.innerHeight, ratio: window.devicePixelRatio,
                  canvasWidth: box.width, canvasHeight: box.height };
  var text = JSON.stringify(result);
  var out = document.createElement('pre');
  out.id = 'result';
  out.textContent = text;
  document.body.appendChild(out);
  if (Page.params.has('report')) fetch('/result', { method: 'POST', body: text }).catch(function () {});
}

function canvasPixels() {
  var w = Page.plan.width, h = Page.plan.height;
  if (Page.renderer === 1) {
    var gl = Page.gl.gl, rows = new Uint8Array(w * h * 4), top = new Uint8Array(w * h * 4);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, rows);
    for (var y = 0; y < h; y++) top.set(rows.subarray((h - 1 - y) * w * 4, (h - y) * w * 4), y * w * 4);
    return top;
  }
  return Page.ctx.getImageData(0, 0, w, h).data;
}

function hex(buffer) {
  return Array.prototype.map.call(new Uint8Array(buffer), function (b) { return (b < 16 ? '0' : '') + b.toString(16); }).join('');
}

// The loop on a made-up clock: a second of animation frames 16 ms apart, then one frame after
// the tab was hidden for gap ms. Tells the steps and colour cycles of each.
function clockTest(gap) {
  var now = 1000;
  _gw_web_frame(now);
  var steps = _gw_web_steps_run(), cycles = _gw_web_cycles_run();
  while (now < 2000) _gw_web_frame(now += 16);
  var steady = { steps: _gw_web_steps_run() - steps, cycles: _gw_web_cycles_run() - cycles };
  steps = _gw_web_steps_run(); cycles = _gw_web_cycles_run();
  _gw_web_frame(now + gap);
  return { steadySteps: steady.steps, steadyCycles: steady.cycles,
           gapSteps: _gw_web_steps_run() - steps, gapCycles: _gw_web_cycles_run() - cycles };
}

// test=steps:N,cycles:C,every:K: N city steps and C colour cycles at once, the canvas drawn
// after every K of them, then the SHA-256 of the canvas's RGBA rows. test=gap:MS: clockTest.
function runTest(request) {
  var t = { steps: 0, cycles: 0, every: 1, gap: 0 };
  request.split(',').forEach(function (part) {
    var kv = part.split(':');
    if (kv[0] in t) t[kv[0]] = Math.max(0, Number(kv[1]) || 0);
  });
  var every = Math.max(1, t.every);
  var work = Promise.resolve();
  var drop = Page.params.get('drop');
  if (drop) {
    // Dropped as a user drops a file on the page, through the same handler.
    work = fetchBytes(drop).then(function (blob) {
      var data = new DataTransfer();
      data.items.add(new File([blob], drop.split('/').pop(), { type: blob.type || 'image/png' }));
      document.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
      return Page.dropped;
    });
  }
  if (t.gap) return Promise.resolve().then(function () { report(clockTest(t.gap)); });
  return work.then(function () {
    // Each batch is presented a display refresh after the one before, on a clock moved by hand.
    var clock = 1e6;
    var show = function () { _gw_web_test_clock(clock += 17); _gw_web_present(); draw(); };
    for (var done = 0; done < t.steps; done += every) { _gw_web_steps(Math.min(every, t.steps - done)); show(); }
    for (var c = 0; c < t.cycles; c += every) { _gw_web_cycles(Math.min(every, t.cycles - c)); show(); }
    _gw_web_test_clock(-1);
    return crypto.subtle.digest('SHA-256', canvasPixels());
  }).then(function (digest) {
    var result = { sha256: hex(digest), width: Page.plan.width, height: Page.plan.height, pixel: Page.plan.pixel,
                   renderer: Page.renderer, steps: _gw_web_steps_run(), cycles: _gw_web_cycles_run() };
    // snapshot=1: the canvas as a PNG data address, for pictures of the page.
    if (Page.params.has('snapshot')) result.png = Page.canvas.toDataURL('image/png');
    report(result);
  });
}

// bench=S: the page runs as it does for a user for S seconds, then tells how long its frame
// callbacks took per second.
function runBench(seconds) {
  setTimeout(function () {
    Page.workMs = 0; Page.drawMs = 0; Page.frames = 0; Page.worstMs = 0;
    var steps = _gw_web_steps_run(), cycles = _gw_web_cycles_run(), begin = performance.now();
    if (Page.params.has('report')) fetch('/begin', { method: 'POST', body: '{}' }).catch(function () {});
    setTimeout(function () {
      var elapsed = (performance.now() - begin) / 1000;
      report({ workMsPerSecond: Page.workMs / elapsed, drawMsPerSecond: Page.drawMs / elapsed, framesPerSecond: Page.frames / elapsed, worstFrameMs: Page.worstMs,
               stepsPerSecond: (_gw_web_steps_run() - steps) / elapsed, cyclesPerSecond: (_gw_web_cycles_run() - cycles) / elapsed,
               width: Page.plan.width, height: Page.plan.height, renderer: Page.renderer });
    }, seconds * 1000);
  }, 2000);  // the first frames pay for start-up and compilation
}

function startPage() {
  Page.canvas = document.getElementById('city');
  Page.settings = readSettings();
  Page.renderer = Page.params.get('render') === 'webgl' ? 1 : 0;
  setUpPanel();
  setUpInput();
  fetchGivenFiles().catch(function (e) { gridwitchNotice('Gridwitch', String(e)); }).then(function () {
    startCity(true);
    var test = Page.params.get('test');
    if (test) { runTest(test).catch(function (e) { window.gridwitchErrors.push(String(e)); report({}); }); return; }
    requestAnimationFrame(onAnimationFrame);
    var bench = whole(Page.params.get('bench'), 1, 600);
    if (bench) runBench(bench);
  });
}

Module['onRuntimeInitialized'] = startPage;
