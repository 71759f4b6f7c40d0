// The game under node: node before version 21 has no navigator, where SDL asks for the
// preferred languages. They come from the environment, in the order SDL reads it natively.
if (typeof navigator === 'undefined') {
  var env = process.env;
  var list = (env.LANGUAGE || '').split(':').concat([env.LC_ALL, env.LC_MESSAGES, env.LANG]);
  var languages = list.filter(function (l) { return l; }).map(function (l) {
    return l.split('.')[0].split('@')[0].replace('_', '-');
  });
  globalThis.navigator = { languages: languages.slice(0, 1), language: languages[0] || '', userAgent: 'node' };
}
