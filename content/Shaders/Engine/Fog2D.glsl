// 2D fog over a camera's picture: each pixel mixed towards the fog colour by
// density × colour alpha × the fog texture's red channel (1 without a texture); alpha kept.
uniform float _Density = 0.0;
uniform vec4 _FogColor = vec4(1.0);
uniform vec4 _FogTex_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform float _UseFogTex = 0.0;

#shader vertex fullscreen

#shader fragment
uniform sampler2D _MainTex;
uniform sampler2D _FogTex;
in vec2 v_TexCoord;
out vec4 o_Color;
void main() {
    vec4 source = texture(_MainTex, v_TexCoord);
    float shape = _UseFogTex > 0.5 ? texture(_FogTex, v_TexCoord * _FogTex_ST.xy + _FogTex_ST.zw).r : 1.0;
    float amount = clamp(_Density * _FogColor.a * shape, 0.0, 1.0);
    o_Color = vec4(mix(source.rgb, _FogColor.rgb, amount), source.a);
}
